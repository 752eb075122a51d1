// Figures of the web build, measured in headless Chromium as a phone (not a test: speed depends
// on the machine). node web/tests/measure.mjs, after scripts/web --build-only; `taskset -c 0,1`
// in front measures a two-core machine.
//   - the download: what the first visit and a reload send over the line, all told
//   - from opening the page to the game running on an 8 Mbit/s line with 60 ms of latency, on a
//     first visit and on a return (the service worker's copy)
//   - frames per second on the menu and on level 1, and the share of the screen's pixels the
//     world settles at there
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
console.log(`menu: ${(await fps(5)).toFixed(1)} frames per second`);

await playLevelOne(page, "measure");
await page.waitForTimeout(1000);
for (let i = 1; i <= 4; i += 1) {
  const rate = await fps(5);
  const scale = await page.evaluate(() => window.furrowGame.worldScale());
  console.log(
    `level 1, ${i * 5 + 1} s in: ${rate.toFixed(1)} frames per second, the world at ${scale.toFixed(3)} of the screen's pixels`,
  );
}

await browser.close();
line.stop();
server.stop();
