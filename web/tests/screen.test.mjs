// The game on a phone's screen: clear of the notch, drawn at the screen's own pixels (the world
// at a share of them that holds the frame rate), and a quit that leaves a page to play again from.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  consent,
  phone,
  playLevelOne,
  read,
  shoot,
  started,
  tapButton,
  tapPastAds,
  until,
  useSite,
} from "./browser.mjs";

const run = useSite();

// A phone held with its notch on the left and a gesture bar along the bottom, in CSS pixels.
const notch = { left: 48, top: 0, right: 0, bottom: 20 };

/// Where the shown button bound to OPERATION is, in CSS pixels of the page, or null.
async function buttonAt(page, operation) {
  const at = await page.evaluate((op) => window.furrowGame.find(op), operation);
  if (!at) return null;
  const [fx, fy] = at.split(" ").map(Number);
  return { x: fx * phone.viewport.width, y: fy * phone.viewport.height };
}

/// Every named button shows, no touch in the notch or on the gesture bar reaches a button, and
/// the game's own check of the screen (every button a player can reach inside the safe area,
/// none over another) passes.
async function clearOfTheNotch(page, operations, where) {
  const { width, height } = phone.viewport;
  for (const op of operations) assert.ok(await buttonAt(page, op), `${op} is shown ${where}`);
  const cut = [];
  for (let y = 2; y < height; y += 10) for (const x of [2, 24, 46]) cut.push([x, y]);
  for (let x = 2; x < width; x += 16) for (const y of [height - 18, height - 2]) cut.push([x, y]);
  const pressed = await page.evaluate(
    ({ points, w, h }) =>
      points
        .map(([x, y]) => [x, y, window.furrowGame.read(`ui at ${x / w} ${y / h}`)])
        .filter(([, , button]) => button !== "none"),
    { points: cut, w: width, h: height },
  );
  assert.deepEqual(pressed, [], `no button under the notch or the gesture bar ${where}`);
  assert.equal(await read(page, "ui check"), "ok", where);
}

test("with a notch and a gesture bar, every button of the menus and the level keeps clear of them", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: notch });
  await page.goto(run.server.url);
  await started(page);
  await consent(page);
  await until(page, "scene", "mainmanu");
  await page.waitForTimeout(300);
  await shoot(page, "30-notch-menu");
  await clearOfTheNotch(page, ["mainmanu.PrivecyPolicy", "mainmanu.RateUs", "mainmanu.mainmanutoexit"], "on the menu");
  await tapButton(page, "mainmanu.play");
  await until(page, "mainmanu.levels_panels", "active");
  await page.waitForTimeout(300);
  await shoot(page, "31-notch-levels");
  await clearOfTheNotch(page, ["mainmanu.leveltomainmenu", "mainmanu.levelno1"], "on the level list");
  await tapButton(page, "mainmanu.leveltomainmenu");
  await until(page, "mainmanu.levels_panels", "inactive");
  await playLevelOne(page, "32-notch");
  await page.waitForTimeout(1000);
  await shoot(page, "33-notch-on-foot");
  await clearOfTheNotch(page, ["character.pause_btn"], "on foot");
  await context.close();
});

test("the game is drawn at the screen's own pixels, the world at a share of them that holds the frame rate", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().width };
  });
  assert.equal(canvas.css, phone.viewport.width);
  assert.ok(
    Math.abs(canvas.width - phone.viewport.width * phone.deviceScaleFactor) <= 1,
    `the canvas has the screen's ${phone.viewport.width * phone.deviceScaleFactor} pixels across, not ${canvas.width}`,
  );
  await consent(page);
  await until(page, "scene", "mainmanu");
  await playLevelOne(page, "34-sharp");
  await page.waitForTimeout(3000);
  const scale = await page.evaluate(() => window.furrowGame.worldScale());
  assert.ok(
    scale >= 1 / phone.deviceScaleFactor - 1e-3 && scale <= 1,
    `the world is drawn at ${scale} of the screen's pixels: never fewer than its CSS pixels`,
  );
  await shoot(page, "35-sharp-level");
  await context.close();
});

test("quitting shows a page of thanks out of fullscreen, whose Play again starts the game afresh", async () => {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(run.server.url);
  await started(page);
  await consent(page);
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await until(page, "scene", "mainmanu");
  await tapPastAds(page, "mainmanu.mainmanutoexit", "mainmanu.exit_pnl", "active");
  await tapButton(page, "mainmanu.exit");
  await page.waitForSelector("#thanks", { state: "visible", timeout: 10000 });
  assert.match(await page.textContent("#thanks"), /Thanks for playing/);
  await page.waitForFunction(() => document.fullscreenElement === null);
  await shoot(page, "36-thanks");
  await page.tap("#again");
  await page.waitForFunction(() => document.body.dataset.state === "loading" || !document.body.classList.contains("over"));
  await started(page);
  await until(page, "scene", "mainmanu", 30000);
  assert.equal(await page.isVisible("#thanks"), false, "a fresh game, not the page of thanks");
  await context.close();
});
