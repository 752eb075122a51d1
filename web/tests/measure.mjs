// Figures of the web build, measured in headless Chromium as a phone (not a test: speed depends
// on the machine). node web/tests/measure.mjs, after scripts/web --build-only; `taskset -c 0,1`
// in front measures a two-core machine.
//   - the download: what the first visit and a reload send over the line, all told
//   - from opening the page to the game running on an 8 Mbit/s line with 60 ms of latency, on a
//     first visit and on a return (the service worker's copy)
//   - frames per second on the menu and on level 1, the share of the screen's pixels the world
//     settles at there, and the processor time each frame takes in the browser's GPU process
//     (SwiftShader's drawing) and in the page (the game): on a loaded machine the frame rate
//     says what the others left, the time a frame takes says more of the frame itself
import { readdirSync, readFileSync } from "node:fs";
import {
  consent,
  countingLine,
  launch,
  phone,
  playLevelOne,
  serve,
  started,
  until,
} from "./browser.mjs";

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const server = await serve();
const line = await countingLine(server.url);
const browser = await launch();
const context = await browser.newContext(phone);
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
// Milliseconds of processor time this run's browser has used so far, by kind of process.
const cpuMs = () => {
  const all = [];
  for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      // utime and stime, in the kernel's 100 ticks a second
      all.push({ pid: Number(pid), parent: Number(fields[1]), ms: (Number(fields[11]) + Number(fields[12])) * 10, cmd });
    } catch {
      // gone meanwhile
    }
  }
  const byPid = new Map(all.map((p) => [p.pid, p]));
  const ours = (p) => {
    for (let q = p; q; q = byPid.get(q.parent)) if (q.pid === process.pid) return true;
    return false;
  };
  const kinds = {};
  for (const p of all) {
    if (p.pid === process.pid || !ours(p)) continue;
    const kind = /--type=([a-z-]+)/.exec(p.cmd)?.[1] ?? "browser";
    kinds[kind] = (kinds[kind] ?? 0) + p.ms;
  }
  return kinds;
};
const framesFor = async (seconds) => {
  const before = cpuMs();
  const rate = await fps(seconds);
  const after = cpuMs();
  const per = (kind) => ((after[kind] ?? 0) - (before[kind] ?? 0)) / (rate * seconds);
  return `${rate.toFixed(1)} frames per second, ${per("gpu-process").toFixed(0)} ms of processor a frame drawing, ${per("renderer").toFixed(0)} ms in the page`;
};
const fps = (seconds) =>
  page.evaluate(
    (s) =>
      new Promise((done) => {
        let frames = 0;
        const t0 = performance.now();
        const tick = () => {
          frames += 1;
          if (performance.now() - t0 < s * 1000) requestAnimationFrame(tick);
          else done((frames * 1000) / (performance.now() - t0));
        };
        requestAnimationFrame(tick);
      }),
    seconds,
  );

// An 8 Mbit/s line, 60 ms each way.
await cdp.send("Network.emulateNetworkConditions", {
  offline: false,
  latency: 60,
  downloadThroughput: 1_000_000,
  uploadThroughput: 1_000_000,
});
let t0 = Date.now();
await page.goto(line.url);
await started(page, 60000);
console.log(`first visit: game running after ${Date.now() - t0} ms on 8 Mbit/s, 60 ms`);
await consent(page);
await until(page, "scene", "mainmanu");
await page.evaluate(() => navigator.serviceWorker.ready);
await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
console.log(`first visit: ${kib(line.sent())} sent`);
for (let run = 1; run <= 2; run += 1) {
  line.reset();
  t0 = Date.now();
  await page.reload();
  await started(page, 60000);
  console.log(
    `reload ${run}: game running after ${Date.now() - t0} ms, ${line.sent()} bytes sent (${line.asked().join(" ")})`,
  );
}
await cdp.send("Network.emulateNetworkConditions", {
  offline: false,
  latency: 0,
  downloadThroughput: -1,
  uploadThroughput: -1,
});
await until(page, "scene", "mainmanu", 30000);
await page.waitForTimeout(1000);
console.log(`menu: ${await framesFor(5)}`);

await playLevelOne(page, "measure");
await page.waitForTimeout(1000);
for (let i = 1; i <= 4; i += 1) {
  const frames = await framesFor(5);
  const scale = await page.evaluate(() => window.furrowGame.worldScale());
  console.log(`level 1, ${i * 5 + 1} s in: ${frames}, the world at ${scale.toFixed(3)} of the screen's pixels`);
}

await browser.close();
line.stop();
server.stop();
