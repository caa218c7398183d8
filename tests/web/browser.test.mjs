// The browser build played as on a phone: Debian's Chromium, headless, WebGL 2 on SwiftShader,
// a 915 x 412 landscape screen at a pixel ratio of 2.625 with touch, driven by touch events
// alone (fpsgame.run reads the game's state and, as an aid to the aim, `kit aim-at` points the
// view). The page is served by the game's own server on a free port of 127.0.0.1, which counts
// the bytes a first visit downloads.
//   FPSGAME_WEB_SITE=build-web/site node --test browser.test.mjs
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../src/app/web/serve.mjs";

// Everything a first visit downloads, compressed, at most.
const kMostFirstVisitBytes = 12 * 1000 * 1000;
const kPhone = {
  viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
};
// The touch controls' places on the 1280 x 720 canvas (TouchControls.h): the FIRE button, and
// where a finger on the left half holds the walking stick.
const kFire = { x: 1140, y: 470 };
const kStick = { x: 190, y: 500 };
const kStickRadius = 95;
// The close button of a full-screen advert (AdOverlay.h).
const kAdvertClose = { x: 1213, y: 67 };

const site = resolve(process.env.FPSGAME_WEB_SITE ?? "../../build-web/site");
// The native `fpsgame`, whose `run` the page's console must print exactly as (optional).
const nativeProgram = process.env.FPSGAME_NATIVE_PROGRAM;
let server;
let browser;
let userData;
let origin;
const problems = [];  // console errors and uncaught exceptions of every page

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function openPage() {
  const page = await browser.newPage();
  await page.emulate(kPhone);
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`uncaught: ${error.message}`));
  await page.goto(origin);
  await page.waitForFunction(() => window.fpsgame && window.Module && Module.fpsgameRunning, { timeout: 90000 });
  return page;
}

// One console command through the page, what it printed without its last line break.
async function run(page, line) {
  return (await page.evaluate((l) => window.fpsgame.run(l), line)).replace(/\n$/, "");
}

// Polls a query until it prints `want` (or `want` accepts what it printed).
async function until(page, line, want, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  let got;
  for (;;) {
    got = await run(page, line);
    if (typeof want === "function" ? want(got) : got === want) return got;
    if (Date.now() > deadline) assert.fail(`${line}: got "${got}", waited ${seconds} s for ${want}`);
    await sleep(100);
  }
}

// A point of the 1280 x 720 canvas as a point of the page, as the game fits the canvas into the
// screen (scaled to fit, centred).
async function onPage(page, at) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / 1280, box.h / 720);
  return { x: box.x + (box.w - 1280 * scale) / 2 + at.x * scale, y: box.y + (box.h - 720 * scale) / 2 + at.y * scale };
}

// A tap at the middle of the object's `rect`, as the player's finger would.
async function tap(page, address) {
  const printed = await run(page, `rect ${address}`);
  const [x, y, w, h] = printed.split(" ").map(Number);
  assert.ok(w > 0 && h > 0, `rect ${address}: ${printed}`);
  const at = await onPage(page, { x: x + w / 2, y: y + h / 2 });
  await page.touchscreen.tap(at.x, at.y);
}

async function tapCanvas(page, point) {
  const at = await onPage(page, point);
  await page.touchscreen.tap(at.x, at.y);
}

// A finger held down at `from`, moved to `to` in steps, held there while `holding()` is false
// (at most `seconds`), then lifted. Returns whether `holding()` came true.
async function finger(page, from, to, holding, seconds) {
  const start = await onPage(page, from);
  const end = await onPage(page, to);
  await page.touchscreen.touchStart(start.x, start.y);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(start.x + ((end.x - start.x) * i) / steps, start.y + ((end.y - start.y) * i) / steps);
    await sleep(16);
  }
  const deadline = Date.now() + seconds * 1000;
  let held = false;
  while (!(held = await holding()) && Date.now() < deadline) await sleep(50);
  await page.touchscreen.touchEnd();
  return held;
}

const kCovering = /overlay=(interstitial|rewarded)/;

// The full-screen advert a screen change may bring (the game asks for one as a level starts or
// ends) closed by its close button, once it shows; none may come within `seconds`.
async function closeAdvert(page, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (!kCovering.test(await run(page, "ads"))) {
    if (Date.now() > deadline) return;
    await sleep(100);
  }
  await tapCanvas(page, kAdvertClose);
  await until(page, "ads", (got) => !kCovering.test(got), 10);
}

// From the menu into chapter 1 at its selected level, by taps.
async function startLevel(page) {
  await until(page, "scene", "Menu", 30);
  await tap(page, "/Menu/MainScreen/PlayButton");
  await until(page, "active Menu.storyAndLevelScreen", "true");
  await tap(page, "UpdateUI.levelPlayButton");
  await closeAdvert(page, 5);
  await until(page, "scene", "Chapter1", 60);
  await closeAdvert(page, 3);
  await until(page, "active GameController.gameControllerUi", "true", 30);
}

const dead = (page, i) => async () => (await run(page, `kit enemy ${i}`)).startsWith(`${i} dead`);

before(async () => {
  server = await serve(site, 0);
  origin = `http://127.0.0.1:${server.address().port}/`;
  userData = mkdtempSync(join(tmpdir(), "fpsgame-chromium-"));
  const args = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", `--user-data-dir=${userData}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
  browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, protocolTimeout: 120000 });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (userData) rmSync(userData, { recursive: true, force: true });
});

let page;
let cashAfterTheWin;

test("the first visit loads to the consent screen with no console error, small enough, and a tap at Accept accepts it", async () => {
  page = await openPage();
  await until(page, "active /AdsManager/GDPR", "true", 30);
  // Everything a first visit downloads has come: the page, the program, its files.
  const bytes = server.bytesSent();
  console.log(`first visit: ${(bytes / 1e6).toFixed(2)} MB transferred (goal: at most ${kMostFirstVisitBytes / 1e6} MB)`);
  assert.ok(bytes <= kMostFirstVisitBytes, `${bytes} bytes transferred`);
  assert.deepEqual(problems, []);

  // The page's console is the program's: each line prints what `fpsgame run` prints for a
  // script of that line, on a fresh profile at the same screen, queries and refusals alike.
  if (nativeProgram) {
    const lines = ["help", "scene", "rect /AdsManager/GDPR/AcceptButton", "active /AdsManager/GDPR",
                   "text /AdsManager/GDPR/Title", "pref AcceptPolicy", "rect /No/Such/Thing", "nonsense 3", "rect"];
    for (const line of lines) {
      let native;
      try {
        native = execFileSync(nativeProgram, ["run", "--fresh", "-"], { input: line + "\n", encoding: "utf8" });
      } catch (failed) {
        native = failed.stdout;  // a refused line ends the script with exit 2
      }
      assert.equal(await page.evaluate((l) => window.fpsgame.run(l), line), native, line);
    }
  }

  await tap(page, "/AdsManager/GDPR/AcceptButton");
  await until(page, "pref AcceptPolicy", "int 1");
  await until(page, "scene", "Menu", 30);
});

test("a settings change made by touch", async () => {
  await tap(page, "/Menu/MainScreen/SettingsButton");
  await until(page, "active Menu.settingScreen", "true");
  await tap(page, "UpdateUI.soundOff");
  await until(page, "pref SoundOnOff", "int 0");
  await tap(page, "/Menu/SettingScreen/TopBar/BackButton");
  await until(page, "active Menu.settingScreen", "false");
});

test("level 1 of chapter 1 is won through touch alone", async () => {
  await startLevel(page);
  assert.equal(await run(page, "text GameController.TotalEnemyCountText"), "3 / 3");

  // A drag on the right half turns the view.
  const yaw = Number(await run(page, "get FpsCamera.yaw"));
  await finger(page, { x: 760, y: 260 }, { x: 880, y: 260 }, async () => true, 0);
  await until(page, "get FpsCamera.yaw", (got) => Math.abs(Number(got) - yaw) > 1, 5);

  const shownBefore = await page.evaluate(() => window.fpsgame.framesShown());
  await sleep(2000);
  console.log(`level frames shown: ${((await page.evaluate(() => window.fpsgame.framesShown())) - shownBefore) / 2} a second`);
  // The view pointed at each enemy standing, the FIRE button held until it falls; the two in
  // the open go first. The third stands behind a wall: the stick walks the player left until
  // the line opens. (Enemies that hear the shots may come out and be shot on the way.)
  const standing = async () => {
    const lines = (await run(page, "kit enemies")).split("\n").filter((l) => / alive /.test(l));
    return lines.map((l) => Number(l.split(" ")[0]));
  };
  const shoot = async (enemy) => {
    await run(page, `kit aim-at ${enemy}`);
    return finger(page, kFire, kFire, dead(page, enemy), 5);
  };
  for (const enemy of [0, 1]) {
    if ((await standing()).includes(enemy)) assert.ok(await shoot(enemy), await run(page, `kit enemy ${enemy}`));
  }
  const [x0, , z0] = (await run(page, "kit player")).split(" ").map(Number);
  const walkedFar = async () => {
    const [x, , z] = (await run(page, "kit player")).split(" ").map(Number);
    return Math.hypot(x - x0, z - z0) >= 4;
  };
  assert.ok(await finger(page, kStick, { x: kStick.x - kStickRadius, y: kStick.y }, walkedFar, 10),
            `the stick did not walk: ${await run(page, "kit player")}`);
  for (let round = 0; round < 4; ++round) {
    for (const enemy of await standing()) await shoot(enemy);
    if ((await standing()).length === 0) break;
    await finger(page, kStick, { x: kStick.x - kStickRadius, y: kStick.y }, async () => false, 0.5);
  }
  assert.deepEqual(await standing(), [], await run(page, "kit enemies"));

  await until(page, "active GameController.gameCompleteScreen", "true", 15);
  assert.equal(await run(page, "pref 0StoryLevelCompleted"), "int 1");
  cashAfterTheWin = await run(page, "pref Cash");
  await tap(page, "/Canvas/CompleteScreen/MenuButton");
  await closeAdvert(page, 5);
  await until(page, "scene", "Menu", 60);
  await closeAdvert(page, 3);
  assert.deepEqual(problems, []);
});

test("after a reload the win, the cash and the settings are still there", async () => {
  await page.reload();
  await page.waitForFunction(() => window.fpsgame && window.Module && Module.fpsgameRunning, { timeout: 90000 });
  await until(page, "scene", "Menu", 30);
  assert.equal(await run(page, "pref 0StoryLevelCompleted"), "int 1");
  assert.equal(await run(page, "pref Cash"), cashAfterTheWin);
  assert.equal(await run(page, "pref SoundOnOff"), "int 0");
  assert.equal(await run(page, "pref AcceptPolicy"), "int 1");
});

test("a second tab on the same profile is turned away with a message", async () => {
  const second = await browser.newPage();
  await second.emulate(kPhone);
  await second.goto(origin);
  await second.waitForFunction(() => document.getElementById("message").textContent.includes("another"), { timeout: 30000 });
  assert.equal(await second.evaluate(() => Boolean(window.Module && Module.fpsgameRunning)), false);
  await second.close();
});

test("a purchase, then the tab closed at once: after reopening, the purchase is there", async () => {
  await tap(page, "/Menu/MainScreen/InventoryButton");
  await until(page, "active Menu.inventoryScreen", "true");
  await tap(page, "UpdateUI.inventoryContent/1/1");
  await until(page, "active UpdateUI.gunBuyButton", "true");
  await tap(page, "UpdateUI.gunBuyButton");
  await until(page, "pref ItemBuyStatus01", "int 1");
  const cash = await run(page, "pref Cash");
  assert.notEqual(cash, cashAfterTheWin);
  // The moment the game shows the purchase (its next picture), the tab goes.
  const shown = await page.evaluate(() => window.fpsgame.framesShown());
  await page.waitForFunction((n) => window.fpsgame.framesShown() > n, { polling: "raf", timeout: 10000 }, shown);
  await page.close({ runBeforeUnload: false });

  page = await openPage();
  await until(page, "scene", "Menu", 30);
  assert.equal(await run(page, "pref ItemBuyStatus01"), "int 1");
  assert.equal(await run(page, "pref Cash"), cash);
});

test("a hidden tab pauses the level through the pause button's handler", async () => {
  await startLevel(page);
  assert.equal(await run(page, "timescale"), "1");
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  // What the pause button's handler does, all of it: the pause screen, the clock stopped, and
  // the interstitial it asks for.
  assert.equal(await run(page, "active GameController.gamePauseScreen"), "true");
  assert.equal(await run(page, "timescale"), "0");
  assert.match(await run(page, "ads"), /interstitial=showing/);
  assert.deepEqual(problems, []);
});

test("an ordinary write reaches the browser's storage within a second, with no moment to wait for", async () => {
  await page.reload();
  await page.waitForFunction(() => window.fpsgame && window.Module && Module.fpsgameRunning, { timeout: 90000 });
  await run(page, "setpref OrdinaryWrite int 7");
  await sleep(1000);
  await page.close({ runBeforeUnload: false });
  page = await openPage();
  assert.equal(await run(page, "pref OrdinaryWrite"), "int 7");
});

test("after its first visit the game starts with no server at all", async () => {
  server.close();
  server.closeAllConnections();
  await page.reload();
  await page.waitForFunction(() => window.fpsgame && window.Module && Module.fpsgameRunning, { timeout: 90000 });
  await until(page, "scene", "Menu", 30);
  assert.equal(await run(page, "pref ItemBuyStatus01"), "int 1");
});

test("a damaged stored profile is reported and kept, never replaced by a fresh one", async () => {
  await page.evaluate(() => new Promise((done) => {
    if (Module.pauseMainLoop) Module.pauseMainLoop();  // the game writes nothing more over it
    Module.FS.writeFile("/profile/profile.db", "this is not a profile, but what a full disk left");
    Module.FS.syncfs(false, done);
  }));
  for (const visit of [1, 2]) {
    await page.reload();
    await page.waitForFunction(() => document.getElementById("message").textContent.includes("damaged"), { timeout: 90000 });
    const message = await page.evaluate(() => document.getElementById("message").textContent);
    assert.match(message, /profile is damaged .*\/profile\/profile\.db.*a copy was kept at \/profile\/profile\.db\.damaged-\d/, `visit ${visit}: ${message}`);
    const kept = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile("/profile/profile.db")));
    assert.equal(kept, "this is not a profile, but what a full disk left", `visit ${visit}`);
  }
});
