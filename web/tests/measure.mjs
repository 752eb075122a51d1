// Figures of the web build, measured in headless Chromium as a phone (not a test: speed depends
// on the machine). node web/tests/measure.mjs, after scripts/web --build-only.
//   - the download: each file's size and gzip -9 size
//   - from opening the page to the game running, and to the main menu taking taps (a returning
//     player, whose consent is kept)
//   - frames per second on the menu and on level 1
import { readFileSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import {
  consent,
  launch,
  looks,
  phone,
  serve,
  site,
  started,
  tapButton,
  tapColourWhenShown,
  until,
} from "./browser.mjs";

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
let total = 0;
for (const name of ["furrow.wasm", "furrow.data", "furrow.js", "page.js", "index.html"]) {
  const bytes = readFileSync(path.join(site, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  console.log(`${name.padEnd(12)} ${kib(bytes.length).padStart(9)}  gzip ${kib(packed)}`);
}
console.log(`download     gzip ${kib(total)}`);

const server = await serve();
const browser = await launch();
const context = await browser.newContext(phone);
const page = await context.newPage();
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

// The first visit answers the consent dialog, so that the timed visits are a returning player's.
await page.goto(server.url);
await started(page);
await consent(page);
await until(page, "scene", "mainmanu");
for (let run = 1; run <= 3; run += 1) {
  const t0 = Date.now();
  await page.reload();
  await started(page);
  const running = Date.now() - t0;
  await page.waitForFunction(() => window.furrowGame.find("mainmanu.play") !== "", null, {
    timeout: 30000,
    polling: 20,
  });
  console.log(`open ${run}: game running after ${running} ms, main menu taking taps after ${Date.now() - t0} ms`);
}
console.log(`menu: ${(await fps(5)).toFixed(1)} frames per second`);

await tapButton(page, "mainmanu.play");
await tapButton(page, "mainmanu.levelno1");
await tapButton(page, "mainmanu.select");
const corner = { x: (phone.viewport.width * 3) / 4, y: 0, w: phone.viewport.width / 4, h: 100 };
await tapColourWhenShown(page, "measure-interstitial", looks.closeAd, corner, 60000);
await until(page, "scene", "gameplay", 20000);
await page.waitForTimeout(1000);
console.log(`level 1 at its start: ${(await fps(5)).toFixed(1)} frames per second`);

await browser.close();
server.stop();
