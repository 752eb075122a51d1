// A player's first minutes on a phone, by touch only: the consent dialog, 500 coins from a
// rewarded video, level 1 chosen with its trolley, the tractor boarded and driven with the
// on-screen pedal, pause, back to the menu, and a reload that finds the coins again. Every step
// is a screenshot under build/web/screens, checked by pixel probes.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  colours,
  consent,
  looks,
  phone,
  read,
  sameRegion,
  shoot,
  started,
  tapButton,
  tapColourWhenShown,
  tapPastAds,
  until,
  useSite,
  walkToTheCab,
} from "./browser.mjs";

const run = useSite();

const { width, height } = phone.viewport;
// Where a full-screen ad puts its Close button: the top right corner.
const adCorner = { x: (width * 3) / 4, y: 0, w: width / 4, h: height / 4 };
// The menu's coin counter, top left under the banner.
const coinPill = { x: 20, y: 70, w: 120, h: 32 };
const world = { x: 0, y: 60, w: width, h: height - 60 };
// "X Y Z" as the game reads a position out.
const position = (text) => text.split(/[ ,()]+/).filter(Boolean).map(Number);

test("a phone player earns coins, plays level 1 by touch, and finds the coins after a reload", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await consent(page);
  // The first tap takes the page to fullscreen, held sideways where the phone lets it.
  await page.waitForFunction(() => document.fullscreenElement !== null);
  // The game's sound plays through SDL on the page's WebAudio. (Headless Chromium lets it play
  // before any touch, where a phone's browser waits for the first.)
  await page.waitForFunction(() => window.furrowGame.audio() === "running");
  await until(page, "scene", "mainmanu");
  await page.waitForTimeout(500);
  const fresh = await shoot(page, "10-menu");
  assert.ok(colours(fresh, world) >= 8, "the menu is drawn");

  // The reward button: an ad break, then a rewarded video that pays once closed.
  await tapButton(page, "mainmanu.rewrd");
  await tapColourWhenShown(page, "11-rewarded-video", looks.closeAd, adCorner, 30000);
  await until(page, "pref coins", "500");
  await page.waitForTimeout(500);
  const paid = await shoot(page, "12-menu-500-coins");
  assert.ok(!sameRegion(fresh, paid, coinPill), "the coin counter shows the new balance");

  // Level 1, a trolley level: the trolley browser, then the loading sequence and its ad.
  await tapButton(page, "mainmanu.play");
  await until(page, "mainmanu.levels_panels", "active");
  await shoot(page, "13-levels");
  await tapButton(page, "mainmanu.levelno1");
  await until(page, "mainmanu.traliselection_panel", "active");
  await shoot(page, "14-trolley");
  await tapButton(page, "mainmanu.select");
  await tapColourWhenShown(page, "15-interstitial", looks.closeAd, adCorner, 40000);
  await until(page, "scene", "gameplay", 20000);
  await page.waitForTimeout(1000);
  const level = await shoot(page, "16-level-1");
  assert.ok(colours(level, world) >= 12, "the level is drawn");

  // Aboard: the driver walks to the cab with the stick, bottom left, and climbs in by the door
  // control that shows there.
  const box = await page.locator("#canvas").boundingBox();
  const cdp = await context.newCDPSession(page);
  const at = (fx, fy, id = 1) => ({ x: box.x + fx * box.width, y: box.y + fy * box.height, id });
  await walkToTheCab(page, cdp, "17-at-the-cab");
  await tapButton(page, "character.entr_exit_btn");
  await until(page, "gameplay.drive_canvas", "active");
  await tapButton(page, "gameplay.start_engine");
  await until(page, "gameplay.engine_start_btn", "inactive");
  const parked = position(await read(page, "gameplay.eng.position"));

  // The accelerator pedal, bottom right, held by one finger for a stretch.
  const pedal = at(0.935, 0.82);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [pedal] });
  await page.waitForTimeout(3000);
  const driving = await shoot(page, "18-driving");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const now = position(await read(page, "gameplay.eng.position"));
  const moved = Math.hypot(now[0] - parked[0], now[2] - parked[2]);
  assert.ok(moved > 5, `the tractor drove on (${moved.toFixed(1)} m)`);
  assert.ok(!sameRegion(level, driving, world), "the view moved with the tractor");

  // Pause freezes the level; its menu button goes back to the main menu (past the ad that the
  // panel's ad break may bring up).
  await tapButton(page, "gameplay.pause_btn");
  await until(page, "gameplay.pasuse_pnl", "active");
  assert.equal(await read(page, "timescale"), "0");
  await shoot(page, "19-paused");
  await tapPastAds(page, "gameplay.gameplaytomainmanu", "scene", "mainmanu");
  await page.waitForTimeout(500);
  const back = await shoot(page, "20-menu-again");
  assert.ok(sameRegion(paid, back, coinPill), "the same 500 coins on the menu");

  // A reload is a new run: the coins come back from the browser's storage.
  await page.reload();
  await started(page);
  await until(page, "scene", "mainmanu");
  await page.waitForTimeout(500);
  const reloaded = await shoot(page, "21-after-reload");
  assert.equal(await read(page, "pref coins"), "500");
  assert.ok(sameRegion(paid, reloaded, coinPill), "the coin counter shows 500 after the reload");
  await context.close();
});
