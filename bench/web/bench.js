// The browser build's figures for scripts/bench --web, each beside a floor
// measured in the same run, in Debian's chromium (headless) on loopback:
//   - a first visit's bytes on the wire (gzip as served) and the site by part;
//   - navigation to the title scene's first drawn frame (under its loading
//     cover), against the floor page's first frame, and to the first frame
//     without the cover, which the game's own start gate holds for ten steps;
//   - the area's rush frame (steps and draw), against the native software
//     draw of the same frame, and the game's frame rate held for 30 s;
//   - wasm memory plus the JS heap after minutes of scripted play.
// The floor page (floor.cpp) is SDL2 on the canvas clearing it every frame.
// Prints NAME<TAB>VALUE<TAB>UNIT<TAB>FLOOR<TAB>RATIO lines; notes go to stderr.
//   node bench.js --site DIR --floor DIR --server MURKO_SERVER --native-ms MS
//     [--minutes N] [--shots DIR] [--only size,first,rush,memory]
"use strict";
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { spawn } = require("child_process");
const puppeteer = require(path.join(__dirname, "../../web/node_modules/puppeteer-core"));

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const minutes = Number(args.minutes || 5);
const nativeMs = Number(args["native-ms"] || 0);
const loads = 5;
const only = new Set(String(args.only || "size,first,rush,memory").split(","));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const note = (...a) => console.error("bench web:", ...a);
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[s.length >> 1] : 0; };
const quantile = (v, q) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : 0; };
const MB = 1e6;

function line(name, value, unit, floor) {
  const f = (x) => Number(x.toPrecision(4));
  process.stdout.write(`${name}\t${f(value)}\t${unit}\t${f(floor)}\t${(floor > 0 ? value / floor : 0).toFixed(2)}\n`);
}

// The whole run is bounded: the play's minutes and a margin for the rest.
const deadline = setTimeout(() => { note("the run took too long; stopped"); process.exit(1); },
  (minutes * 60 + 300) * 1000);

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

// The bench's own site: the game's files and the floor page beside them,
// gzip copies as the game's site has, so both are served the same way.
function layOut(dir) {
  fs.mkdirSync(dir, { recursive: true });
  for (const f of fs.readdirSync(args.site)) {
    const from = path.join(args.site, f);
    if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(dir, f));
  }
  fs.copyFileSync(path.join(__dirname, "floor.html"), path.join(dir, "floor.html"));
  for (const f of ["floor.js", "floor.wasm"]) {
    const data = fs.readFileSync(path.join(args.floor, f));
    fs.writeFileSync(path.join(dir, f), data);
    fs.writeFileSync(path.join(dir, f + ".gz"), zlib.gzipSync(data, { level: 9 }));
  }
}

async function startServer(site, data) {
  const port = await freePort();
  const proc = spawn(args.server, ["--listen", `127.0.0.1:${port}`, "--site", site, "--data", data],
    { stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  proc.stderr.on("data", (d) => { log += d; });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((r) => { const c = net.connect(port, "127.0.0.1", () => { c.end(); r(true); }).on("error", () => r(false)); });
    if (up) return { url, port, stop: () => proc.kill() };
    await sleep(100);
  }
  throw new Error("murko-server did not start: " + log);
}

// A loopback relay that counts what the server sends: a first visit's
// transfer, the service worker's own fetches included.
async function countingRelay(port) {
  const state = { bytes: 0 };
  const server = net.createServer((client) => {
    const up = net.connect(port, "127.0.0.1");
    up.on("data", (d) => { state.bytes += d.length; });
    client.pipe(up);
    up.pipe(client);
    client.on("error", () => up.destroy());
    up.on("error", () => client.destroy());
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  state.url = `http://127.0.0.1:${server.address().port}/`;
  state.close = () => new Promise((r) => server.close(r));
  return state;
}

async function launch(profile) {
  const flags = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: "new", userDataDir: profile, args: flags,
    protocolTimeout: 120000 });
}

// A page in a context of its own: nothing cached, nothing stored.
async function freshPage(browser, viewport) {
  const ctx = await browser.createIncognitoBrowserContext();
  const page = await ctx.newPage();
  page.on("pageerror", (e) => note("page error:", e.message));
  await page.setViewport(viewport || { width: 640, height: 960 });
  return { ctx, page };
}

const firstFrame = (page) =>
  page.waitForFunction(() => window.Module && Module.murkoPage && Module.murkoPage.firstFrameMs > 0, { timeout: 60000 });

async function tap(page, x, y) {
  const v = await page.evaluate(() => Module.murkoPage.view);
  await page.mouse.click(v.originX + x * v.scale, v.originY + y * v.scale);
}

// Wasm memory and the committed JS heap after a collection, in bytes.
async function memory(page) {
  const cdp = await page.target().createCDPSession();
  await cdp.send("HeapProfiler.enable");
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("Performance.enable");
  const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const usage = await cdp.send("Runtime.getHeapUsage");
  const wasm = await page.evaluate(() =>
    (typeof wasmMemory !== "undefined" ? wasmMemory.buffer : HEAP8.buffer).byteLength);
  await cdp.detach();
  return { wasm, heapTotal: metrics.JSHeapTotalSize, heapUsed: usage.usedSize, total: wasm + metrics.JSHeapTotalSize };
}

function siteParts() {
  const gz = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  const raw = (file) => fs.statSync(file).size;
  const s = (f) => path.join(args.site, f);
  const font = path.join(args.site, "..", "font", "murko.ttf");
  const parts = {
    wasm: [gz(s("murko-web.wasm")), raw(s("murko-web.wasm"))],
    js: [gz(s("murko-web.js")), raw(s("murko-web.js"))],
    // The .data holds the assets and the font: the font's share is its own.
    font: [gz(font), raw(font)],
  };
  parts.assets = [gz(s("murko-web.data")) - parts.font[0], raw(s("murko-web.data")) - parts.font[1]];
  let other = [0, 0];
  for (const f of fs.readdirSync(args.site)) {
    if (/^murko-web\./.test(f) || f.endsWith(".gz") || f.startsWith(".")) continue;
    other = [other[0] + gz(s(f)), other[1] + raw(s(f))];
  }
  parts.other = other;
  return parts;
}

async function transfer(browser, relay, file, ready) {
  const { ctx, page } = await freshPage(browser);
  relay.bytes = 0;
  await page.goto(relay.url + file);
  await firstFrame(page);
  if (ready) await ready(page);
  // Whatever the first visit still fetches comes within a quiet second.
  let last = -1;
  while (relay.bytes !== last) { last = relay.bytes; await sleep(1500); }
  const bytes = relay.bytes;
  await ctx.close();
  return bytes;
}

// Navigation to the first drawn frame and, for the game, to the first frame
// without its loading cover, when each file had come and when the runtime
// was up (the wasm compiled, the files unpacked, before main). The cover is
// told by its colour in the screen's top left corner, read as each frame
// is drawn.
async function firstFrameMs(browser, url, game) {
  const { ctx, page } = await freshPage(browser);
  await page.evaluateOnNewDocument((game) => {
    let m;
    const uncovered = { ms: 0, seenCover: false };
    window.benchUncovered = uncovered;
    function look() {
      const v = m && m.murkoPage && m.murkoPage.view;
      if (!game || uncovered.ms || !v) return;
      const c = document.getElementById("canvas");
      const k = window.devicePixelRatio || 1;
      const g = (window.benchLook = window.benchLook || document.createElement("canvas").getContext("2d"));
      g.canvas.width = g.canvas.height = 1;
      g.drawImage(c, Math.round((v.originX + 20 * v.scale) * k), Math.round((v.originY + 20 * v.scale) * k), 1, 1, 0, 0, 1, 1);
      const p = g.getImageData(0, 0, 1, 1).data;
      const cover = Math.abs(p[0] - 0x1b) <= 3 && Math.abs(p[1] - 0x1b) <= 3 && Math.abs(p[2] - 0x2f) <= 3;
      if (cover) uncovered.seenCover = true;
      else if (uncovered.seenCover) uncovered.ms = performance.now();
    }
    Object.defineProperty(window, "Module", {
      configurable: true,
      get() { return m; },
      set(v) {
        m = v;
        if (!v || typeof v !== "object") return;
        if (!v.onRuntimeInitialized) v.onRuntimeInitialized = () => { v.benchRuntimeMs = performance.now(); };
        let kept = v.murkoPage;
        const keep = (p) => {
          kept = p;
          if (p && !p.frameTimes) {
            p.frameTimes = [];
            // Each drawn game frame is pushed here: the canvas holds it now.
            p.frameTimes.push = function (...a) { const r = Array.prototype.push.apply(this, a); look(); return r; };
          }
        };
        keep(kept);
        Object.defineProperty(v, "murkoPage", { configurable: true, enumerable: true, get: () => kept, set: keep });
      },
    });
  }, game);
  await page.goto(url);
  await firstFrame(page);
  if (game) await page.waitForFunction(() => window.benchUncovered.ms > 0, { timeout: 60000 });
  const got = await page.evaluate(() => ({
    first: Module.murkoPage.firstFrameMs,
    uncovered: window.benchUncovered.ms,
    renderer: Module.murkoPage.renderer || "",
    runtime: Module.benchRuntimeMs || 0,
    files: performance.getEntriesByType("resource").filter((e) => /\.(js|wasm|data)$/.test(e.name))
      .map((e) => `${e.name.replace(/^.*\//, "")} ${e.responseEnd.toFixed(0)}`).join(", "),
  }));
  await ctx.close();
  return got;
}

// The game in an area's rush as the native draw benchmark has it: a record
// whose opening was seen and whose rush is ready, the same taps, no server.
async function rushPage(browser, url) {
  const { ctx, page } = await freshPage(browser);
  await page.goto(url + "FONT-LICENSE.txt");
  await page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open("murko", 1);
    req.onupgradeneeded = () => req.result.createObjectStore("record");
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const tx = req.result.transaction(["record"], "readwrite");
      tx.objectStore("record").put(1, "murko\nstoryView");
      tx.objectStore("record").put(1, "murko\nLAST_RUSH_TIME");
      tx.oncomplete = () => { req.result.close(); resolve(); };
    };
  }));
  await page.goto(url + "?screen=640x960&seed=1&server=");
  await firstFrame(page);
  await sleep(1000);
  await tap(page, 320, 792);  // スタート
  await sleep(2500);
  await tap(page, 320, 480);  // the notice
  await sleep(300);
  await tap(page, 437, 602);  // area 1
  await sleep(150);
  await tap(page, 437, 602);
  await sleep(3000);
  await tap(page, 80, 809);  // the rush
  await sleep(80 / 24 * 1000);
  return { ctx, page };
}

async function frameTimes(page, ms) {
  await page.evaluate(() => { Module.murkoPage.frameTimes = []; });
  await sleep(ms);
  const flat = await page.evaluate(() => { const t = Module.murkoPage.frameTimes; Module.murkoPage.frameTimes = null; return t; });
  const frames = [];
  for (let i = 0; i + 2 < flat.length; i += 3) frames.push({ at: flat[i], steps: flat[i + 1], ms: flat[i + 2] });
  return frames;
}

// Drawn game frames a second over the window, and its worst whole second.
function rate(frames, ms) {
  if (!frames.length) return { mean: 0, worst: 0, late: 0 };
  const t0 = frames[0].at;
  const seconds = new Array(Math.floor(ms / 1000)).fill(0);
  for (const f of frames) {
    const s = Math.floor((f.at - t0) / 1000);
    if (s < seconds.length) ++seconds[s];
  }
  const whole = seconds.slice(0, Math.floor((frames[frames.length - 1].at - t0) / 1000));
  return {
    mean: frames.length / (ms / 1000),
    worst: whole.length ? Math.min(...whole) : 0,
    late: frames.filter((f) => f.steps > 1).length,
    steps: frames.reduce((a, f) => a + f.steps, 0),
  };
}

// From the title through the opening to the map, into area 1, then hunting:
// the zombie walks where the player taps, here over the streets in a fixed
// pattern (the page does not tell where the people are, so catches are rare);
// now and then the middle (a notice, the news) and area 1 on the map, for
// whenever the game is back there.
async function play(page, ms) {
  const started = Date.now(), end = started + ms;
  const rec = () => page.evaluate(() => (Module.murkoStore.values.murko || {}));
  const since = () => `${((Date.now() - started) / 1000).toFixed(0)} s`;
  const area1 = async () => { await tap(page, 437, 602); await sleep(120); await tap(page, 437, 602); };
  await sleep(1500);
  await tap(page, 320, 792);  // スタート
  let opening = true, k = 0, sampled = started;
  while (Date.now() < end) {
    if (opening) {
      if ((await rec()).storyView === 1) { opening = false; note(`the opening read after ${since()}`); continue; }
      await tap(page, 320, 480);
      await sleep(300);
      continue;
    }
    ++k;
    if (k % 12 === 0) await tap(page, 320, 480);
    else if (k % 12 === 1) await area1();
    else await tap(page, 60 + (k * 37) % 520, 360 + (k * 53) % 380);
    await sleep(300);
    if (Date.now() - sampled > 60000) {
      sampled = Date.now();
      const m = await memory(page);
      note(`after ${((Date.now() - started) / 60000).toFixed(1)} min: wasm ${(m.wasm / MB).toFixed(1)} MB, ` +
        `JS heap ${(m.heapTotal / MB).toFixed(1)} MB (${(m.heapUsed / MB).toFixed(1)} used)`);
    }
  }
  const r = await rec();
  note(`after the play: storyView ${r.storyView}, play_jikan ${r.play_jikan}, Area_Norma1 ${r.Area_Norma1}, ` +
    `stock ${r.stock}`);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "murko-bench-web-"));
  const site = path.join(work, "site");
  layOut(site);
  const server = await startServer(site, path.join(work, "data"));
  const relay = await countingRelay(server.port);
  const browser = await launch(path.join(work, "profile"));
  try {
    if (only.has("size")) {
    // Size.
    const parts = siteParts();
    for (const k of ["wasm", "js", "assets", "font", "other"]) line(`web.site.${k}`, parts[k][0] / MB, "MB", parts[k][1] / MB);
    const swReady = (page) => page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length > 0 && (await (await caches.open(keys[0])).keys()).length >= 8;
    }, { timeout: 60000, polling: 500 });
    const game = await transfer(browser, relay, "", swReady);
    const floor = await transfer(browser, relay, "floor.html");
    line("web.transfer", game / MB, "MB", floor / MB);
    }

    if (only.has("first")) {
    // First frames, loads of the two pages taking turns.
    const gameMs = [], floorMs = [], uncoveredMs = [];
    for (let i = 0; i < loads; ++i) {
      const g = await firstFrameMs(browser, server.url, true);
      const f = await firstFrameMs(browser, server.url + "floor.html", false);
      gameMs.push(g.first);
      uncoveredMs.push(g.uncovered);
      floorMs.push(f.first);
      note(`load ${i + 1}: game's first frame (the title under its loading cover, ${g.renderer}) ${g.first.toFixed(0)} ms, ` +
        `the title uncovered ${g.uncovered.toFixed(0)} ms (files in by: ${g.files}; runtime up ${g.runtime.toFixed(0)}); ` +
        `floor's first frame ${f.first.toFixed(0)} ms (${f.files}; runtime up ${f.runtime.toFixed(0)})`);
    }
    line("web.first_frame.title", median(gameMs), "ms", median(floorMs));
    line("web.first_frame.uncovered", median(uncoveredMs), "ms", median(floorMs));
    }

    if (only.has("rush")) {
    // The rush, twice: once with each frame waited for until the canvas holds
    // it (the draw's whole cost), once as the page runs (its frame rate).
    const synced = await rushPage(browser, server.url);
    await synced.page.evaluate(() => { Module.murkoPage.frameSync = true; });
    const held = await frameTimes(synced.page, 12000);
    await synced.ctx.close();
    const rushSynced = held.filter((f) => f.steps === 1).map((f) => f.ms);
    note(`rush frames waited for: ${rushSynced.length}, median ${median(rushSynced).toFixed(2)} ms, ` +
      `95th ${quantile(rushSynced, 0.95).toFixed(2)} ms, worst ${Math.max(0, ...rushSynced).toFixed(2)} ms`);
    line("web.rush_frame", median(rushSynced), "ms", nativeMs);
    // What the wait alone costs: the floor page's clear, waited for the same way.
    const bare = await freshPage(browser);
    await bare.page.goto(server.url + "floor.html");
    await firstFrame(bare.page);
    await bare.page.evaluate(() => { Module.murkoPage.frameSync = true; });
    const bareFrames = (await frameTimes(bare.page, 5000)).map((f) => f.ms);
    await bare.ctx.close();
    note(`the floor page's clear waited for the same way: median ${median(bareFrames).toFixed(2)} ms of ${bareFrames.length}`);

    const { ctx, page } = await rushPage(browser, server.url);
    if (args.shots) await page.screenshot({ path: path.join(args.shots, "rush.png") });
    const frames = await frameTimes(page, 30000);
    if (args.shots) await page.screenshot({ path: path.join(args.shots, "after30s.png") });
    await ctx.close();
    const t0 = frames.length ? frames[0].at : 0;
    const rush = frames.filter((f) => f.steps === 1 && f.at - t0 < 12000).map((f) => f.ms);
    note(`rush frames as the page runs: ${rush.length}, median ${median(rush).toFixed(2)} ms, ` +
      `95th ${quantile(rush, 0.95).toFixed(2)} ms, worst ${Math.max(0, ...rush).toFixed(2)} ms`);
    line("web.rush_frame.unsynced", median(rush), "ms", nativeMs);
    const r = rate(frames, 30000);
    note(`30 s in the area from the rush on: ${frames.length} drawn frames of ${r.steps} steps, ` +
      `${r.late} drawn late (more than one step)`);
    line("web.frame_rate", r.mean, "fps", 24);
    line("web.frame_rate.worst_second", r.worst, "fps", 24);
    }

    if (only.has("memory")) {
    // Memory: the floor page after a few seconds, the game after its play.
    const f = await freshPage(browser);
    await f.page.goto(server.url + "floor.html");
    await firstFrame(f.page);
    await sleep(5000);
    const floorMem = await memory(f.page);
    await f.ctx.close();
    const g = await freshPage(browser, { width: 480, height: 720 });
    await g.page.goto(server.url);
    await firstFrame(g.page);
    await play(g.page, minutes * 60000);
    if (args.shots) await g.page.screenshot({ path: path.join(args.shots, "played.png") });
    const gameMem = await memory(g.page);
    await g.ctx.close();
    note(`memory: game wasm ${(gameMem.wasm / MB).toFixed(1)} MB + JS heap ${(gameMem.heapTotal / MB).toFixed(1)} MB ` +
      `(${(gameMem.heapUsed / MB).toFixed(1)} used); floor wasm ${(floorMem.wasm / MB).toFixed(1)} MB + JS heap ` +
      `${(floorMem.heapTotal / MB).toFixed(1)} MB`);
    line(`web.memory.${minutes}min`, gameMem.total / MB, "MB", floorMem.total / MB);
    }
  } finally {
    await browser.close();
    await relay.close();
    server.stop();
    clearTimeout(deadline);
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => { note(e.stack || String(e)); process.exit(1); });
