// The web game's page in Chromium as a phone: loading with a progress bar, the main menu drawn,
// the store kept in the browser's storage across a reload, and a browser that refuses storage.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  colours,
  consent,
  near,
  phone,
  pixel,
  read,
  recordConsole,
  setPageHidden,
  shoot,
  started,
  until,
  useSite,
} from "./browser.mjs";

const run = useSite();

// The whole screen below the banners: where the scene and the menu are drawn.
const screen = { x: 0, y: 60, w: phone.viewport.width, h: phone.viewport.height - 60 };

test("the page shows a progress bar while it downloads, then the main menu", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const logs = recordConsole(page);
  // A slow line, so that the loading screen is seen part-way.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: 20,
    downloadThroughput: 1_000_000,
    uploadThroughput: 1_000_000,
  });
  await page.goto(run.server.url);
  await page.waitForFunction(() => {
    const width = parseFloat(document.getElementById("fill").style.width);
    return width >= 20 && width <= 80;
  });
  const loading = await shoot(page, "01-loading");
  const bar = await page.evaluate(() => {
    const r = document.getElementById("bar").getBoundingClientRect();
    const f = document.getElementById("fill").getBoundingClientRect();
    return { y: r.y + r.height / 2, left: r.x + 8, right: r.right - 8, filled: f.right };
  });
  assert.ok(bar.filled > bar.left && bar.filled < bar.right, "the bar is part-filled");
  assert.ok(near(pixel(loading, bar.left, bar.y), [0xff, 0xb3, 0x26]), "filled part is orange");
  assert.ok(near(pixel(loading, bar.right, bar.y), [0x1d, 0x2a, 0x14]), "the rest is dark");

  await cdp.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: 0,
    downloadThroughput: -1,
    uploadThroughput: -1,
  });
  await started(page);
  await consent(page);
  await until(page, "scene", "mainmanu");
  await page.waitForTimeout(300);
  const menu = await shoot(page, "02-main-menu");
  assert.equal(await page.isVisible("#loading"), false, "the loading screen is gone");
  assert.ok(colours(menu, screen) >= 4, "the menu and its scene are drawn");
  assert.deepEqual(
    logs.filter((l) => /pageerror|error/i.test(l) && !/favicon/.test(l)),
    [],
    "no errors on the way",
  );
  await context.close();
});

test("the store lives in the browser's storage: a reload finds what was saved", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  await consent(page);
  await until(page, "scene", "mainmanu");
  assert.equal(await read(page, "pref coins"), "0", "a fresh browser starts with no coins");
  // The page's copy to IndexedDB after a saved write, as the game's own writes do.
  await page.evaluate(() => window.furrowGame.write("coins", 1234));
  await page.waitForFunction(() => window.furrowGame.saved());
  await page.reload();
  await started(page);
  assert.equal(await read(page, "pref coins"), "1234", "the coins came back after the reload");
  await context.close();
});

test("a browser that refuses storage plays on, says so once, and keeps progress for the run", async () => {
  const context = await run.browser.newContext(phone);
  await context.addInitScript(() => {
    Object.defineProperty(window, "indexedDB", { get: () => undefined });
  });
  const page = await context.newPage();
  const logs = recordConsole(page);
  await page.goto(run.server.url);
  await started(page);
  assert.equal(await page.isVisible("#notice"), true, "the notice is shown");
  assert.match(await page.textContent("#notice"), /does not keep the game's progress/);
  await shoot(page, "03-storage-refused");
  await consent(page);
  await until(page, "scene", "mainmanu");
  assert.ok(
    logs.some((l) => /cannot be written/.test(l)),
    "the game reports the store as on an unwritable folder",
  );
  await page.evaluate(() => window.furrowGame.write("coins", 77));
  assert.equal(await read(page, "pref coins"), "77", "values last for the run");
  await context.close();
});

test("hiding the page is the app's background: the store is copied, and a return brings the app-open ad", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  await consent(page);
  await until(page, "scene", "mainmanu");
  assert.equal(await read(page, "AdsManager.wentToBackground"), "false");

  // The first trip away: the ad manager hears it; the return starts loading an app-open ad.
  await setPageHidden(page, true);
  await until(page, "AdsManager.wentToBackground", "true");
  await page.waitForFunction(() => window.furrowGame.saved());
  await setPageHidden(page, false);
  await page.waitForTimeout(2000);
  assert.equal(await read(page, "AdsManager.isShowingAppOpenAd"), "false", "none held yet");

  // The second trip: the loaded ad shows on return, over everything, until closed.
  await setPageHidden(page, true);
  await page.waitForTimeout(300);
  await setPageHidden(page, false);
  await until(page, "AdsManager.isShowingAppOpenAd", "true");
  await page.waitForTimeout(300);
  const ad = await shoot(page, "04-app-open-ad");
  assert.ok(near(pixel(ad, 458, 300), [26, 31, 41]), "the full-screen ad covers the menu");
  await context.close();
});
