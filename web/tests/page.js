// What the browser tests share: Debian's chromium through puppeteer-core, the
// game's page, where the game is (asked of the page, as the scripted driver
// asks), taps at stage points, the record in IndexedDB, and murko-server.
"use strict";
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

function chromiumPath() {
  for (const dir of (process.env.PATH || "").split(":")) {
    const p = path.join(dir, "chromium");
    if (fs.existsSync(p)) return p;
  }
  return "/usr/bin/chromium";
}

async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "murko-chromium-"));
  // Pages of one browser play side by side: none of them may be held back
  // as a tab in the background.
  const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: "new", userDataDir, args,
    protocolTimeout: 600000 });
  return { browser, done: async () => { await browser.close(); fs.rmSync(userDataDir, { recursive: true, force: true }); } };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls check() until it gives something truthy; a deadline only so that a
// game that never gets there fails instead of hanging. `why()` says what the
// page showed then.
async function until(what, check, ms, why) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > end) assert.fail("timed out waiting for " + what + (why ? "\n" + (await why()) : ""));
    await sleep(150);
  }
}

// A page of the game that keeps its console, for the report of a failure.
async function openGame(context, url, viewport, before, ...args) {
  const page = await context.newPage();
  const logs = [];
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push("pageerror: " + e.message));
  await page.setViewport(viewport);
  if (before) await page.evaluateOnNewDocument(before, ...args);
  await page.goto(url);
  await firstFrame(page);
  return { page, logs };
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.murkoPage && Module.murkoPage.firstFrameMs > 0 &&
    Module.murkoPage.view && Module.murkoScene, { timeout: 60000 });
}

// Where the game is: the live scene and any fields asked for by the driver's names.
function state(page, fields = []) {
  return page.evaluate((names) => {
    const s = { scene: Module.murkoScene() };
    for (const n of names) s[n] = Module.murkoField(n);
    return s;
  }, fields);
}

const clipOf = (page, p) => page.evaluate((q) => Module.murkoClip(q), p);

// What a failing test saw: the scene, a few fields, the console's last lines
// and a screenshot written beside the test's output.
async function describePage(page, logs, fields = []) {
  let s = {};
  try {
    s = await state(page, ["chudanFlg", "frameRate", ...fields]);
    s.visibility = await page.evaluate(() => document.visibilityState);
  } catch (e) { s = { error: String(e) }; }
  let shot = "";
  try {
    const dir = process.env.MURKO_TEST_OUT || os.tmpdir();
    shot = path.join(dir, `murko-browser-${Date.now()}-${Math.floor(Math.random() * 1e6)}.png`);
    await page.screenshot({ path: shot });
  } catch (e) { shot = "no screenshot: " + e; }
  return `the page showed ${JSON.stringify(s)}, screenshot ${shot}\nconsole:\n${(logs || []).slice(-20).join("\n")}`;
}

// A stage point in the page's CSS pixels.
async function at(page, x, y) {
  const v = await page.evaluate(() => Module.murkoPage.view);
  return { x: v.originX + x * v.scale, y: v.originY + y * v.scale };
}

async function tapStage(page, x, y, touch) {
  const p = await at(page, x, y);
  if (touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

// A tap on a clip of the live scene (or of the stage, "/…"), where a press reaches it.
async function tapClip(page, clipPath, touch) {
  const c = await clipOf(page, clipPath);
  if (!c) return false;
  const p = c.press || { x: c.x + c.w / 2, y: c.y + c.h / 2 };
  await tapStage(page, p.x, p.y, touch);
  return true;
}

// The record as the page's IndexedDB holds it, or null when there is none.
function record(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open("murko", 1);
    req.onupgradeneeded = () => req.result.createObjectStore("record");
    req.onerror = () => resolve(null);
    req.onsuccess = () => {
      const out = {};
      const tx = req.result.transaction(["record"], "readonly");
      const c = tx.objectStore("record").openCursor();
      c.onsuccess = () => {
        if (!c.result) return;
        out[String(c.result.key).replace(/^murko\n/, "")] = c.result.value;
        c.result.continue();
      };
      tx.oncomplete = () => { req.result.close(); resolve(out); };
    };
  }));
}

// The maker's server serving the site and its pages on one origin.
async function startServer(siteDir) {
  const bin = process.env.MURKO_SERVER;
  if (!bin) return null;
  const { spawn } = require("child_process");
  const net = require("net");
  const port = await new Promise((resolve) => {
    const s = net.createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "murko-server-"));
  const child = spawn(bin, ["--listen", `127.0.0.1:${port}`, "--data", data, "--site", siteDir], { stdio: "ignore" });
  const url = `http://127.0.0.1:${port}/`;
  await until("murko-server", async () => {
    try { return (await fetch(url)).ok; } catch (e) { return false; }
  }, 20000);
  return { url, stop: () => { child.kill(); fs.rmSync(data, { recursive: true, force: true }); } };
}

// The shown web views over the canvas: their address, title and rectangle in CSS pixels.
function shownViews(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll("#views iframe"))
    .filter((f) => f.style.display !== "none" && f.contentDocument && f.contentDocument.title)
    .map((f) => { const r = f.getBoundingClientRect(); return { src: f.src, title: f.contentDocument.title,
      x: r.x, y: r.y, w: r.width, h: r.height }; }));
}

module.exports = { launch, sleep, until, openGame, firstFrame, state, clipOf, describePage, at, tapStage, tapClip,
  record, startServer, shownViews };
