// The phone's side of a game in a page: turned upright mid-level, sent to the background and
// back, its screen kept awake, and its storage cleared under it.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  buttonPlace,
  consent,
  phone,
  playLevelOne,
  read,
  recordConsole,
  setPageHidden,
  shoot,
  started,
  tapButton,
  tapPastAds,
  until,
  useSite,
  walkToTheCab,
} from "./browser.mjs";

const run = useSite();

const upright = { width: phone.viewport.height, height: phone.viewport.width };
const position = (text) => text.split(/[ ,()]+/).filter(Boolean).map(Number);

async function fresh(options = {}) {
  const context = await run.browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  await consent(page);
  await until(page, "scene", "mainmanu");
  return { context, page };
}

test("turned upright mid-level the game pauses as its player would, and turned back the pause panel waits", async () => {
  const { context, page } = await fresh();
  await playLevelOne(page, "40-upright");
  // On foot: the driver's own pause.
  await page.setViewportSize(upright);
  await until(page, "character.pasuse_pnl", "active");
  assert.equal(await read(page, "timescale"), "0");
  assert.equal(await page.isVisible("#turn"), true, "the cover asks to turn the phone");
  await shoot(page, "41-upright-cover");
  await page.setViewportSize(phone.viewport);
  await page.waitForTimeout(500);
  assert.equal(await read(page, "character.pasuse_pnl"), "active", "the pause panel is still up");
  await shoot(page, "42-turned-back");
  // Turned upright again while paused: nothing is pressed (the panel's own buttons stay).
  await page.setViewportSize(upright);
  await page.waitForTimeout(300);
  await page.setViewportSize(phone.viewport);
  await page.waitForTimeout(300);
  assert.equal(await read(page, "character.pasuse_pnl"), "active");
  assert.equal(await read(page, "timescale"), "0");
  // The pause panel is an ad break: its interstitial may be up over Resume by now.
  await tapPastAds(page, "character.resume", "character.pasuse_pnl", "inactive");

  // Driving with the gas held: the level's pause, and the tractor stops where it was.
  const cdp = await context.newCDPSession(page);
  await page.evaluate(() => window.furrowGame.read("scene"));
  const box = await page.locator("#canvas").boundingBox();
  await walkToTheCab(page, cdp);
  await tapButton(page, "character.entr_exit_btn");
  await until(page, "gameplay.drive_canvas", "active");
  await tapButton(page, "gameplay.start_engine");
  await until(page, "gameplay.engine_start_btn", "inactive");
  const pedal = { x: box.x + 0.935 * box.width, y: box.y + 0.82 * box.height, id: 2 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [pedal] });
  await page.waitForTimeout(1000);
  await page.setViewportSize(upright);
  await until(page, "gameplay.pasuse_pnl", "active");
  const stopped = position(await read(page, "gameplay.eng.position"));
  await page.waitForTimeout(2000);
  const later = position(await read(page, "gameplay.eng.position"));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const moved = Math.hypot(later[0] - stopped[0], later[2] - stopped[2]);
  assert.ok(moved < 0.05, `the tractor stayed put under the cover (${moved.toFixed(2)} m)`);
  await page.setViewportSize(phone.viewport);
  await page.waitForTimeout(300);
  assert.equal(await read(page, "gameplay.pasuse_pnl"), "active");
  await shoot(page, "43-paused-after-turning-back");
  await context.close();
});

test("a tap made just before the phone turns lands on what the player saw under the finger", async () => {
  const context = await run.browser.newContext(phone);
  // The game's frames can be held back, so that the tap and the turn both come between two.
  await context.addInitScript(() => {
    const next = window.requestAnimationFrame.bind(window);
    let held = null;
    window.requestAnimationFrame = (frame) => (held ? held.push(frame) : next(frame));
    window.holdFrames = (hold) => {
      const waiting = held;
      held = hold ? waiting || [] : null;
      if (!hold && waiting) waiting.forEach(next);
    };
    window.framesHeld = () => held !== null && held.length > 0;
  });
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  await consent(page);
  await until(page, "scene", "mainmanu");
  const levels = await buttonPlace(page, "mainmanu.mainmenutolevelselection");
  await page.evaluate(() => window.holdFrames(true));
  // Polled on a timer: a check on each frame would be held back too.
  await page.waitForFunction(() => window.framesHeld(), null, { polling: 50 });
  await page.touchscreen.tap(levels.x, levels.y);
  await page.setViewportSize(upright);
  await page.waitForFunction(() => {
    const canvas = document.getElementById("canvas");
    return canvas.width < canvas.height;
  }, null, { polling: 50 });
  await page.evaluate(() => window.holdFrames(false));
  await until(page, "mainmanu.levels_panels", "active");
  await context.close();
});

test("the cover's button asks for fullscreen and landscape", async () => {
  const context = await run.browser.newContext({ ...phone, viewport: upright });
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  assert.equal(await page.isVisible("#turn-play"), true);
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await page.tap("#turn-play");
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await context.close();
});

test("the sound plays through an AudioWorklet, ScriptProcessor only where there is none", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const logs = recordConsole(page);
  await page.goto(run.server.url);
  await started(page);
  await page.waitForFunction(() => window.furrowGame.audio() === "running");
  const before = await page.evaluate(() => window.furrowGame.workletFrames());
  await page.waitForTimeout(1000);
  const played = (await page.evaluate(() => window.furrowGame.workletFrames())) - before;
  assert.ok(played > 20000, `the worklet was given ${played} frames in a second`);
  assert.ok(!logs.some((l) => /ScriptProcessorNode/.test(l)), "no ScriptProcessorNode");
  await context.close();

  const old = await run.browser.newContext(phone);
  await old.addInitScript(() => {
    delete window.AudioWorkletNode;
  });
  const page2 = await old.newPage();
  await page2.goto(run.server.url);
  await started(page2);
  await page2.waitForFunction(() => window.furrowGame.audio() === "running");
  assert.equal(await page2.evaluate(() => window.furrowGame.workletFrames()), 0, "SDL's audio plays");
  await old.close();
});

test("the sound stops while the page is hidden and plays again on its return", async () => {
  const { context, page } = await fresh();
  await page.waitForFunction(() => window.furrowGame.audio() === "running");
  await setPageHidden(page, true);
  await page.waitForFunction(() => window.furrowGame.audio() === "suspended");
  await setPageHidden(page, false);
  await page.waitForFunction(() => window.furrowGame.audio() === "running");
  await context.close();
});

test("the screen is kept awake while the page shows, and asked again after a trip away", async () => {
  const context = await run.browser.newContext(phone);
  // A wake lock that a phone's browser would give, and let go of when the page is hidden.
  await context.addInitScript(() => {
    window.wakeRequests = 0;
    let held = null;
    Object.defineProperty(navigator, "wakeLock", {
      value: {
        request: async () => {
          window.wakeRequests += 1;
          held = new EventTarget();
          held.released = false;
          return held;
        },
      },
    });
    document.addEventListener("visibilitychange", () => {
      if (document.hidden && held) {
        held.released = true;
        held.dispatchEvent(new Event("release"));
        held = null;
      }
    });
  });
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  await page.waitForFunction(() => window.wakeRequests === 1);
  await setPageHidden(page, true);
  await setPageHidden(page, false);
  await page.waitForFunction(() => window.wakeRequests === 2);
  await context.close();
});

test("storage cleared mid-game: the next save opens it again and the progress is kept", async () => {
  const { context, page } = await fresh();
  await page.evaluate(() => window.furrowGame.write("coins", 321));
  await page.waitForFunction(() => window.furrowGame.saved());
  const cdp = await context.newCDPSession(page);
  await cdp.send("Storage.clearDataForOrigin", {
    origin: new URL(run.server.url).origin,
    storageTypes: "indexeddb",
  });
  await page.waitForTimeout(300);
  await page.evaluate(() => window.furrowGame.write("coins", 654));
  await page.waitForFunction(() => window.furrowGame.saved());
  await page.reload();
  await started(page);
  assert.equal(await read(page, "pref coins"), "654", "the coins saved after the clearing are there");
  await context.close();
});
