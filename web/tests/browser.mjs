// What the browser tests share: the built site served on 127.0.0.1, Debian's Chromium drawing
// WebGL 2 with SwiftShader, a phone's browser context, the game read through the page, and pixel
// probes of screenshots.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const site = process.env.FURROW_WEB_SITE ?? path.resolve(here, "../../build/web/site");
export const shots = process.env.FURROW_WEB_SHOTS ?? path.resolve(site, "../screens");

/// A phone held sideways: 915 x 412 CSS pixels at 2.6 device pixels each, touch only.
export const phone = {
  viewport: { width: 915, height: 412 },
  deviceScaleFactor: 2.6,
  isMobile: true,
  hasTouch: true,
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/156.0.0.0 Mobile Safari/537.36",
};

/// Serves the site (or another folder) on a free port of 127.0.0.1; resolves to { url, stop }.
export function serve(dir = site) {
  return new Promise((resolve, reject) => {
    const server = spawn("node", [path.resolve(here, "../serve.cjs"), dir, "127.0.0.1", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.once("error", reject);
    server.stdout.once("data", (chunk) => {
      const found = /at (http:\/\/\S+)/.exec(String(chunk));
      if (!found) return reject(new Error(`the server said: ${chunk}`));
      resolve({ url: found[1], stop: () => server.kill() });
    });
  });
}

/// A line in front of the server that counts what it sends and which addresses were asked for:
/// resolves to { url, sent(), asked(), stop }, all of the page's and its service worker's
/// traffic included.
export async function countingLine(target) {
  const { port, hostname } = new URL(target);
  let sent = 0;
  const asked = [];
  const sockets = new Set();
  const proxy = net.createServer((client) => {
    const upstream = net.connect(Number(port), hostname);
    sockets.add(client).add(upstream);
    client.on("data", (chunk) => {
      for (const m of String(chunk).matchAll(/^(?:GET|HEAD) (\S+) HTTP/gm)) asked.push(m[1]);
      upstream.write(chunk);
    });
    upstream.on("data", (chunk) => {
      sent += chunk.length;
      client.write(chunk);
    });
    const close = () => {
      client.destroy();
      upstream.destroy();
    };
    client.on("close", close).on("error", close);
    upstream.on("close", close).on("error", close);
  });
  await new Promise((done) => proxy.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    sent: () => sent,
    asked: () => asked.slice(),
    reset: () => {
      sent = 0;
      asked.length = 0;
    },
    stop: () => {
      for (const s of sockets) s.destroy();
      proxy.close();
    },
  };
}

/// The site served and a browser launched for a test file's tests, gone after them:
/// { server, browser } once they start.
export function useSite() {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.stop();
  });
  return shared;
}

const browserOptions = {
  executablePath: process.env.FURROW_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  // WebGL 2 on the CPU, as on a machine without a GPU.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"],
};

export async function launch() {
  return chromium.launch(browserOptions);
}

/// A phone's browser with a profile of its own on disk, as a player's is (the others are
/// incognito, where nothing can be installed): { context, close }, where close removes the
/// profile too.
export async function launchProfile() {
  const dir = mkdtempSync(path.join(tmpdir(), "furrow-profile-"));
  const context = await chromium.launchPersistentContext(dir, { ...browserOptions, ...phone });
  const close = async () => {
    await context.close();
    rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
  };
  return { context, close };
}

/// Collects the page's console lines, for checks and for a failing test's report.
export function recordConsole(page) {
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push(`pageerror: ${e.message}`));
  return lines;
}

/// A subject of the scenario language, read from the running game ("scene", "pref coins").
export function read(page, subject) {
  return page.evaluate((s) => window.furrowGame.read(s), subject);
}

/// Waits until the subject reads `want`; fails with what it read last.
export async function until(page, subject, want, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let got;
  for (;;) {
    got = await read(page, subject).catch((e) => `(${e.message})`);
    if (got === want) return;
    if (Date.now() > end) throw new Error(`${subject}: expected ${want}, got ${got}`);
    await page.waitForTimeout(50);
  }
}

/// Waits for the game to be running in the page.
export async function started(page, timeoutMs = 20000) {
  await page.waitForFunction(() => document.body.dataset.state !== "loading", null, {
    timeout: timeoutMs,
  });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== "running") {
    const status = await page.evaluate(() => document.getElementById("status").textContent);
    throw new Error(`the page is ${state}: ${status}`);
  }
}

/// A screenshot, kept under build/web/screens for a person to look at, as decoded pixels.
export async function shoot(page, name) {
  mkdirSync(shots, { recursive: true });
  const bytes = await page.screenshot();
  writeFileSync(path.join(shots, `${name}.png`), bytes);
  return PNG.sync.read(bytes);
}

/// The colour at a point given in CSS pixels of the page: [r, g, b].
export function pixel(png, x, y, scale = phone.deviceScaleFactor) {
  const px = Math.min(png.width - 1, Math.round(x * scale));
  const py = Math.min(png.height - 1, Math.round(y * scale));
  const i = (py * png.width + px) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

/// Whether two colours are within `tolerance` in every channel.
export function near(a, b, tolerance = 24) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

/// How many distinct colours (to 1/8 of each channel) a region holds: a drawn scene has many,
/// a blank or black canvas one or two.
export function colours(png, region, scale = phone.deviceScaleFactor) {
  const seen = new Set();
  for (let y = region.y; y < region.y + region.h; y += 4) {
    for (let x = region.x; x < region.x + region.w; x += 4) {
      const [r, g, b] = pixel(png, x, y, scale);
      seen.add(((r >> 5) << 6) | ((g >> 5) << 3) | (b >> 5));
    }
  }
  return seen.size;
}

/// Whether two screenshots agree on a region (CSS pixels): how a value drawn on screen is
/// compared across a reload without reading the text.
export function sameRegion(a, b, region, scale = phone.deviceScaleFactor) {
  for (let y = region.y; y < region.y + region.h; y += 1) {
    for (let x = region.x; x < region.x + region.w; x += 1) {
      if (!near(pixel(a, x, y, scale), pixel(b, x, y, scale), 8)) return false;
    }
  }
  return true;
}

/// The middle (CSS pixels) of the pixels of a colour within a region, or null when fewer than
/// `least` of them are there: how a test finds what the game drew, as a player's eye would.
export function findColour(png, colour, region, least = 40, scale = phone.deviceScaleFactor) {
  let count = 0;
  let sx = 0;
  let sy = 0;
  for (let y = region.y; y < region.y + region.h; y += 2) {
    for (let x = region.x; x < region.x + region.w; x += 2) {
      if (!near(pixel(png, x, y, scale), colour, 18)) continue;
      count += 1;
      sx += x;
      sy += y;
    }
  }
  return count >= least ? { x: sx / count, y: sy / count } : null;
}

/// Waits until something of that colour shows in the region, then taps its middle; returns the
/// screenshot it was found in (kept as NAME.png).
export async function tapColourWhenShown(page, name, colour, region, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const png = PNG.sync.read(await page.screenshot());
    const at = findColour(png, colour, region);
    if (at) {
      await shoot(page, name);
      // Past the guard against stray taps on what just showed.
      await page.waitForTimeout(400);
      await page.touchscreen.tap(at.x, at.y);
      return png;
    }
    if (Date.now() > end) {
      await shoot(page, `${name}-missing`);
      throw new Error(`${name}: nothing of ${colour} showed in time`);
    }
    await page.waitForTimeout(100);
  }
}

/// Where on the page (CSS pixels) to tap the shown button bound to CLASS.OPERATION, once it has
/// shown for longer than the game's guard against stray taps (a player sees it first).
export async function buttonPlace(page, operation, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  let at;
  while (!(at = await page.evaluate((op) => window.furrowGame.find(op), operation))) {
    if (Date.now() > end) throw new Error(`no button ${operation} is shown`);
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(400);
  const [fx, fy] = at.split(" ").map(Number);
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + fx * box.width, y: box.y + fy * box.height };
}

/// Taps the shown button bound to CLASS.OPERATION with a finger, where the game drew it.
export async function tapButton(page, operation, timeoutMs = 5000) {
  const { x, y } = await buttonPlace(page, operation, timeoutMs);
  await page.touchscreen.tap(x, y);
}

/// From the main menu into level 1 as a player goes: Play, the level, its trolley, and the
/// interstitial's Close.
export async function playLevelOne(page, shotPrefix = "level") {
  const { width, height } = phone.viewport;
  const corner = { x: (width * 3) / 4, y: 0, w: width / 4, h: height / 4 };
  await tapButton(page, "mainmanu.play");
  await until(page, "mainmanu.levels_panels", "active");
  await tapButton(page, "mainmanu.levelno1");
  await until(page, "mainmanu.traliselection_panel", "active");
  await tapButton(page, "mainmanu.select");
  await tapColourWhenShown(page, `${shotPrefix}-interstitial`, looks.closeAd, corner, 40000);
  await until(page, "scene", "gameplay", 20000);
}

/// The driver walked to the tractor's door with the stick, bottom left, as a player would from
/// what the level's first view shows: it looks past the driver at the tractor, the cab up and a
/// little to the right of him, so the stick is pushed that way and held until he stands by the
/// door. `cdp` is the page's CDP session; the finger lifts once he is there.
export async function walkToTheCab(page, cdp, shotName) {
  const box = await page.locator("#canvas").boundingBox();
  const stick = { x: box.x + 0.099 * box.width, y: box.y + 0.776 * box.height, id: 1 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [stick] });
  await cdp.send("Input.dispatchTouchEvent", {
    type: "touchMove",
    touchPoints: [{ ...stick, x: stick.x + 15, y: stick.y - 45 }],
  });
  await until(page, "character.character_enter_count", "1", 30000);
  if (shotName) await shoot(page, shotName);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

/// The page hidden and shown again, as when a phone's player switches apps and comes back.
export function setPageHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", {
      value: h ? "hidden" : "visible",
      configurable: true,
    });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

/// Colours the game draws, to find them on screen.
export const looks = {
  consent: [77, 168, 56], // the consent dialog's Consent button
  closeAd: [217, 51, 46], // a full-screen ad's Close button
};

/// The consent dialog of a first visit: seen, and answered with Consent.
export async function consent(page) {
  const middle = { x: 458, y: 206, w: 400, h: 200 };
  await tapColourWhenShown(page, "00-consent", looks.consent, middle);
  // A tap the form did not take (it came while the page was still being set up behind it) is
  // tapped again, as a player would tap a button that did not answer.
  for (let tries = 0; tries < 5; tries++) {
    await page.waitForTimeout(1500);
    if ((await read(page, "scene")) !== "bootstrap") return;
    const at = findColour(PNG.sync.read(await page.screenshot()), looks.consent, middle);
    if (!at) return;
    await page.touchscreen.tap(at.x, at.y);
  }
}

/// Taps the button bound to CLASS.OPERATION until `subject` reads `want`, closing any full-screen
/// ad that comes up over it meanwhile (a panel's ad break), as a player would.
export async function tapPastAds(page, operation, subject, want, timeoutMs = 40000) {
  const { width, height } = phone.viewport;
  const corner = { x: (width * 3) / 4, y: 0, w: width / 4, h: height / 4 };
  const end = Date.now() + timeoutMs;
  while ((await read(page, subject)) !== want) {
    if (Date.now() > end) {
      await shoot(page, `${operation}-stuck`);
      throw new Error(`${subject}: never ${want} after tapping ${operation}`);
    }
    const close = findColour(PNG.sync.read(await page.screenshot()), looks.closeAd, corner);
    if (close) await page.touchscreen.tap(close.x, close.y);
    else await tapButton(page, operation);
    await page.waitForTimeout(300);
  }
}
