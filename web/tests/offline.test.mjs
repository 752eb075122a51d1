// The web game as an installed app: the server's compressed, cached answers, a reload that
// downloads next to nothing, play without a network after the first visit, Chromium's own
// installability check, and a progress bar that counts what crossed the line.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";
import {
  consent,
  countingLine,
  launchProfile,
  phone,
  read,
  serve,
  site,
  started,
  until,
  useSite,
} from "./browser.mjs";

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

const run = useSite();

/// The server's answer to GET `address` with these request headers: { status, headers, bytes }.
function get(address, headers = {}) {
  return new Promise((resolve, reject) => {
    request(new URL(address, run.server.url), { headers }, (response) => {
      let bytes = 0;
      response.on("data", (chunk) => {
        bytes += chunk.length;
      });
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, bytes }));
    })
      .on("error", reject)
      .end();
  });
}

/// The page's names for the game's downloads, from its own script tag.
async function downloads() {
  const html = await new Promise((resolve, reject) => {
    request(run.server.url, (response) => {
      let text = "";
      response.on("data", (chunk) => {
        text += chunk;
      });
      response.on("end", () => resolve(text));
    })
      .on("error", reject)
      .end();
  });
  const wasm = /data-wasm="([^"]+)"/.exec(html);
  assert.ok(wasm, "the page names its wasm");
  return { wasm: wasm[1], manifest: /rel="manifest" href="([^"]+)"/.exec(html)[1] };
}

test("the server sends the build compressed, with an ETag, and the hashed files for keeps", async () => {
  const { wasm } = await downloads();
  const plain = await get(wasm);
  const brotli = await get(wasm, { "Accept-Encoding": "gzip, deflate, br" });
  const gzip = await get(wasm, { "Accept-Encoding": "gzip" });
  assert.equal(plain.headers["content-encoding"], undefined);
  assert.equal(brotli.headers["content-encoding"], "br");
  assert.equal(gzip.headers["content-encoding"], "gzip");
  assert.ok(brotli.bytes < plain.bytes * 0.4, `brotli sends ${brotli.bytes} of ${plain.bytes} bytes`);
  assert.ok(gzip.bytes < plain.bytes * 0.45, `gzip sends ${gzip.bytes} of ${plain.bytes} bytes`);
  assert.match(brotli.headers["cache-control"], /max-age=31536000/);
  assert.match(brotli.headers["cache-control"], /immutable/);
  assert.equal(brotli.headers.vary, "Accept-Encoding");

  // The page itself is asked again each time, and answered in a few bytes when unchanged.
  const page = await get("/", { "Accept-Encoding": "br" });
  assert.equal(page.headers["cache-control"], "no-cache");
  assert.ok(page.headers.etag, "the page has an ETag");
  const again = await get("/", { "Accept-Encoding": "br", "If-None-Match": page.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.bytes, 0);
});

test("a reload sends next to nothing, the game plays offline after the first visit, and each start looks for a new build", async () => {
  const line = await countingLine(run.server.url);
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  try {
    await page.goto(line.url);
    await started(page);
    await consent(page);
    await until(page, "scene", "mainmanu");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const firstVisit = line.sent();
    console.log(`first visit: ${firstVisit} bytes`);
    assert.ok(firstVisit < 1.8 * 1024 * 1024, `the first visit sent ${firstVisit} bytes, compressed`);

    line.reset();
    await page.reload();
    await started(page);
    await until(page, "scene", "mainmanu");
    // The look for a new build comes once the game runs.
    for (let waited = 0; !line.asked().includes("/sw.js") && waited < 15000; waited += 100) {
      await page.waitForTimeout(100);
    }
    console.log(`reload: ${line.sent()} bytes (${line.asked().join(" ")})`);
    assert.ok(line.asked().includes("/sw.js"), "the start looked for a new build");
    assert.ok(line.sent() < 10 * 1024, `a reload sent ${line.sent()} bytes`);

    await context.setOffline(true);
    await page.reload();
    await started(page);
    await until(page, "scene", "mainmanu");
    assert.equal(await read(page, "scene"), "mainmanu", "the game runs without a network");
  } finally {
    await context.close();
    line.stop();
  }
});

test("Chromium finds the page installable: its manifest, icons and service worker", async () => {
  const { context, close } = await launchProfile();
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(run.server.url);
  await started(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const { manifest } = await downloads();
  const app = JSON.parse(await (await fetch(new URL(manifest, run.server.url))).text());
  assert.equal(app.display, "fullscreen");
  assert.equal(app.orientation, "landscape");
  assert.ok(app.theme_color);
  const sizes = app.icons.map((i) => `${i.sizes} ${i.purpose}`);
  for (const want of ["192x192 any", "512x512 any", "512x512 maskable"]) {
    assert.ok(sizes.includes(want), `an icon of ${want}`);
  }
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  await close();
  assert.deepEqual(installabilityErrors, [], "no installability errors");
});

test("the progress bar counts what crossed the line: it is full only as the download ends", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  // A steady line, so that bytes across it go with time.
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: 20,
    downloadThroughput: 1_000_000,
    uploadThroughput: 1_000_000,
  });
  await page.goto(run.server.url);
  const seen = await page.evaluate(
    () =>
      new Promise((done) => {
        const samples = [];
        const t0 = performance.now();
        const look = () => {
          const fill = parseFloat(document.getElementById("fill").style.width) || 0;
          samples.push({ t: performance.now() - t0, fill });
          if (document.body.dataset.state === "loading" && !/Starting/.test(document.getElementById("status").textContent)) {
            setTimeout(look, 50);
          } else {
            done(samples);
          }
        };
        look();
      }),
  );
  const end = seen[seen.length - 1].t;
  const full = seen.find((s) => s.fill >= 90);
  assert.ok(full, "the bar filled");
  // The end is the game starting, a compile after the last byte whose length varies from run to
  // run; a bar that ran ahead of the bytes was full at 40% of it.
  assert.ok(full.t > end * 0.6, `90% shown at ${full.t.toFixed(0)} ms of a ${end.toFixed(0)} ms download`);
  const half = seen.find((s) => s.fill >= 50);
  assert.ok(half.t > end * 0.3 && half.t < end * 0.75, `half shown at ${half.t.toFixed(0)} of ${end.toFixed(0)} ms`);
  await context.close();
});

test("a new build on the server is picked up on the next load, and then kept for offline play", async () => {
  // A copy of the site, to be built anew under the running page.
  const dir = mkdtempSync(path.join(tmpdir(), "furrow-site-"));
  const pageDir = path.join(dir, "page");
  const siteDir = path.join(dir, "site");
  cpSync(site, siteDir, { recursive: true });
  cpSync(path.join(web, "page"), pageDir, { recursive: true });
  const own = await serve(siteDir);
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const script = () => page.evaluate(() => [...document.scripts].map((s) => s.src).find((s) => /page\./.test(s)));
  try {
    await page.goto(own.url);
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const first = await script();
    const builds = () =>
      page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("furrow-")));
    await page.waitForFunction(async () => (await caches.keys()).length > 0);
    const [kept] = await builds();

    appendFileSync(path.join(pageDir, "page.js"), "// the next build\n");
    execFileSync("node", [path.join(web, "stamp_site.cjs"), siteDir, pageDir]);
    await page.reload();
    await started(page);
    const next = await script();
    assert.notEqual(next, first, "the new build's page runs");
    // Its worker takes over and keeps the new build alone.
    for (let waited = 0; waited < 20000; waited += 200) {
      const now = await builds();
      if (now.length === 1 && now[0] !== kept) break;
      await page.waitForTimeout(200);
    }
    const now = await builds();
    assert.ok(now.length === 1 && now[0] !== kept, `the new build alone is kept: ${now}`);
    await context.setOffline(true);
    await page.reload();
    await started(page);
    assert.equal(await script(), next, "offline, the new build starts");
  } finally {
    await context.close();
    own.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
