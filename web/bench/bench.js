// scripts/bench --web: the browser budgets in Debian's chromium, each beside
// its floor (an SDL2 page that only clears its canvas, built and loaded the
// same way). Environment: MURKO_SITE, MURKO_FLOOR (folders), MURKO_PLAY_S
// (seconds of play before the memory is read; 300 unless told).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");
const { serve } = require("../tests/static-server.js");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "murko-bench-"));
  const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
    "--enable-precise-memory-info"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: "new", userDataDir, args });
  return { browser, done: async () => { await browser.close(); fs.rmSync(userDataDir, { recursive: true, force: true }); } };
}

// What a first visit fetches, each file as gzip would send it, in bytes.
function transfer(root, requests) {
  let bytes = 0;
  for (const r of new Set(requests)) {
    let file = path.join(root, decodeURIComponent(new URL(r, "http://x").pathname));
    if (file.endsWith("/")) file = path.join(file, "index.html");
    if (fs.existsSync(file) && fs.statSync(file).isFile()) bytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  return bytes;
}

// Navigation to the first drawn frame, in a fresh context each time.
async function firstFrames(browser, url, ready, runs) {
  const out = [];
  for (let i = 0; i < runs; ++i) {
    const ctx = await browser.createIncognitoBrowserContext();
    const page = await ctx.newPage();
    await page.setViewport({ width: 480, height: 720 });
    await page.goto(url);
    await page.waitForFunction(ready, { timeout: 60000 });
    out.push(await page.evaluate(ready));
    await ctx.close();
  }
  return out;
}

(async () => {
  const lines = [];
  const put = (name, value, unit, floor, budget) => {
    lines.push([name, value, unit, floor, budget]);
  };
  const site = await serve(process.env.MURKO_SITE);
  const floor = await serve(process.env.MURKO_FLOOR);
  const chrome = await launch();
  try {
    const game = () => window.Module && Module.murkoPage && Module.murkoPage.firstFrameMs;
    const bare = () => window.Module && Module.firstFrameMs;
    site.requests.length = 0;
    const g = await firstFrames(chrome.browser, site.url, game, 5);
    const gameBytes = transfer(process.env.MURKO_SITE, site.requests);
    floor.requests.length = 0;
    const f = await firstFrames(chrome.browser, floor.url, bare, 5);
    const floorBytes = transfer(process.env.MURKO_FLOOR, floor.requests);
    const mb = gameBytes / 1e6;
    put("transfer.first_visit", mb.toFixed(2), "MB", (floorBytes / 1e6).toFixed(2), mb <= 8 ? "<= 8 MB: met" : "<= 8 MB: NOT MET");
    const gm = median(g), fm = median(f);
    put("first_frame.title", gm.toFixed(0), "ms", fm.toFixed(0),
      `<= 2000 ms, <= 3x (${(gm / fm).toFixed(1)}x): ${gm <= 2000 && gm <= 3 * fm ? "met" : "NOT MET"}`);

    // Play: through the title into the opening, taps every half second, then the memory.
    const playS = Number(process.env.MURKO_PLAY_S || 300);
    const ctx = await chrome.browser.createIncognitoBrowserContext();
    const page = await ctx.newPage();
    await page.setViewport({ width: 480, height: 720 });
    await page.goto(site.url);
    await page.waitForFunction(game, { timeout: 60000 });
    // Frames delivered a second over the run, from the page's own animation frames.
    await page.evaluate(() => {
      window.benchFrames = [];
      const f = (t) => { window.benchFrames.push(t); requestAnimationFrame(f); };
      requestAnimationFrame(f);
    });
    const end = Date.now() + playS * 1000;
    const v = await page.evaluate(() => Module.murkoPage.view);
    while (Date.now() < end) {
      await page.mouse.click(v.originX + 320 * v.scale, v.originY + 600 * v.scale);
      await sleep(500);
    }
    const mem = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : 0) +
      (performance.memory ? performance.memory.usedJSHeapSize : 0));
    const frames = await page.evaluate(() => window.benchFrames.length / ((window.benchFrames.at(-1) - window.benchFrames[0]) / 1000));
    await ctx.close();
    put(`memory.after_${playS}s`, (mem / 1048576).toFixed(1), "MB", "", mem <= 128 * 1048576 ? "<= 128 MB: met" : "<= 128 MB: NOT MET");
    put("animation_frames.per_s", frames.toFixed(1), "/s", "", frames >= 24 ? ">= 24: met" : ">= 24: NOT MET");
    put("rush_frame.step_draw", "-", "", "", "not measured yet");
  } finally {
    await chrome.done();
    await site.close();
    await floor.close();
  }
  console.log(`${"measure".padEnd(26)} ${"value".padStart(8)} ${"".padEnd(3)} ${"floor".padStart(8)}  budget`);
  for (const [n, v, u, f, b] of lines) console.log(`${n.padEnd(26)} ${String(v).padStart(8)} ${u.padEnd(3)} ${String(f).padStart(8)}  ${b}`);
})().catch((e) => { console.error(e); process.exit(1); });
