// The browser build's speed, beside the native build's in the same run (scripts/bench --web):
//  - the level frame with 50 fighting enemies, stepped and not drawn: the same program
//    (bench/fight_frame) natively and in WebAssembly in headless Chromium, as a ratio (goal at
//    most 1.5 times the native frame);
//  - the drawn frame's median in the game's page on SwiftShader, at the low and the high
//    graphics setting, in level 1 of chapter 1 on the emulated phone.
//   node bench.mjs NATIVE_FIGHT_FRAME BENCH_PAGE_DIR SITE_DIR
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../src/app/web/serve.mjs";

const kGoal = 1.5;
const kFrames = 6000;
const [nativeProgram, benchPage, site] = process.argv.slice(2);
if (!nativeProgram || !benchPage || !site) {
  console.error("usage: node bench.mjs NATIVE_FIGHT_FRAME BENCH_PAGE_DIR SITE_DIR");
  process.exit(2);
}
const read = (line) => Object.fromEntries(line.trim().split(" ").slice(1).map((pair) => pair.split("=")).map(([k, v]) => [k, Number(v)]));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const userData = mkdtempSync(join(tmpdir(), "fpsgame-chromium-"));
const args = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run", `--user-data-dir=${userData}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, protocolTimeout: 300000 });
const servers = [];
try {
  // Native, WebAssembly, native again: a machine whose speed drifts shows in the two native runs.
  const benchServer = await serve(benchPage, 0, "127.0.0.1", { isolated: true });
  servers.push(benchServer);
  const inPage = async () => {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${benchServer.address().port}/?frames=${kFrames}`);
    await page.waitForFunction(() => window.result || window.failure, { timeout: 300000 });
    const line = await page.evaluate(() => window.result || window.failure);
    await page.close();
    return line;
  };
  const native = () => execFileSync(nativeProgram, [String(kFrames)], { encoding: "utf8" });
  const runs = [read(native()), read(await inPage()), read(native())];
  const nativeUs = Math.min(runs[0].fighting_us, runs[2].fighting_us);
  const wasm = runs[1];
  console.log(`fight frame, 50 enemies (median, stepped, not drawn): WebAssembly ${wasm.fighting_us.toFixed(2)} us, ` +
              `native ${runs[0].fighting_us.toFixed(2)} / ${runs[2].fighting_us.toFixed(2)} us: ` +
              `x_native ${(wasm.fighting_us / nativeUs).toFixed(2)} (goal: at most ${kGoal})`);
  console.log(`  the same level with its enemies idle: WebAssembly ${wasm.idle_us.toFixed(2)} us, ` +
              `native ${Math.min(runs[0].idle_us, runs[2].idle_us).toFixed(2)} us; fighting: ${wasm.fighting} of 50`);

  // The drawn frame: level 1 of chapter 1 in the game's page, the frame intervals of 4 s.
  const siteServer = await serve(site, 0);
  servers.push(siteServer);
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true } });
  await page.goto(`http://127.0.0.1:${siteServer.address().port}/`);
  await page.waitForFunction(() => window.fpsgame && window.Module && Module.fpsgameRunning, { timeout: 120000 });
  const run = (line) => page.evaluate((l) => window.fpsgame.run(l), line);
  for (const [quality, value] of [["low", 0], ["high", 1]]) {
    await run("setpref AcceptPolicy int 1");
    await run(`setpref GraphicHighLow int ${value}`);
    await run("setpref LastStoryIndex int 0");
    await run("setpref LevelToPlay int 1");
    await run("load Chapter1");
    await run("frames 1");
    await run("ads close");
    await new Promise((done) => setTimeout(done, 1500));
    const intervals = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const step = (t) => {
        times.push(t);
        if (t - times[0] < 4000) requestAnimationFrame(step);
        else done(times.slice(1).map((x, i) => x - times[i]));
      };
      requestAnimationFrame(step);
    }));
    const shown = await page.evaluate(() => window.fpsgame.framesShown());
    console.log(`drawn frame on SwiftShader, ${quality} quality: median ${median(intervals).toFixed(1)} ms ` +
                `(${(1000 / median(intervals)).toFixed(0)} frames a second; ${shown} shown so far)`);
  }
} finally {
  await browser.close();
  for (const server of servers) server.close();
  rmSync(userData, { recursive: true, force: true });
}
