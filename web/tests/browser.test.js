// The site in Debian's chromium, headless, driven by puppeteer-core: the title,
// its picture against the native driver's screenshot, a new game by mouse and
// by touch on a phone, the record across a reload and a killed tab, a browser
// that refuses storage, a reload offline after one visit, and with
// murko-server its ads and the full-screen ad. The tests are independent and
// run side by side in one browser, each in a context of its own; they wait on
// where the game is (asked of the page), never on the clock.
// Environment: MURKO_SITE (the built site), MURKO_NATIVE (the native murko),
// MURKO_SERVER (murko-server).
"use strict";
const { describe, test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { serve } = require("./static-server.js");
const { launch, sleep, until, openGame, firstFrame, state, clipOf, describePage, tapStage, tapClip, record,
  startServer, shownViews } = require("./page.js");

const siteDir = process.env.MURKO_SITE;
const native = process.env.MURKO_NATIVE;

// From the title through the opening to the Japan map, the first news and
// notice read on, into area 1, and catches made there. Each tap answers what
// the game shows: the opening takes a press only at its stops, the news
// viewer none while an effect plays (sePlayFlg), a notice only once it is up.
async function newGameToArea(page, logs, touch) {
  const why = () => describePage(page, logs, ["openFrame", "news_open", "sePlayFlg", "noticeFrame", "infoDialogFlg"]);
  await until("the title", async () => (await state(page)).scene === "HomeScene", 60000, why);
  let lastFrame = -1;
  await until("the Japan map", async () => {
    const s = await state(page, ["openFrame"]);
    if (s.scene === "Japan") return true;
    if (s.scene === "HomeScene") await tapClip(page, "start_btn", touch);
    // Stopped at one of the opening's stops: one press reads it on.
    else if (s.scene === "StoryScene" && s.openFrame === lastFrame) await tapStage(page, 320, 480, touch);
    lastFrame = s.openFrame;
    return false;
  }, 240000, why);
  await until("area 1", async () => {
    const s = await state(page, ["news_open", "sePlayFlg", "noticeFrame"]);
    if (s.scene === "GameScene") return true;
    if (s.scene !== "Japan") return false;
    if (s.news_open) {
      if (!s.sePlayFlg) await tapStage(page, 320, 480, touch);
    } else if (s.noticeFrame > 0) {
      await tapClip(page, "notice_pop", touch);
    } else {
      // The first press selects the area, the second enters it.
      await tapClip(page, "t1", touch);
    }
    return false;
  }, 240000, why);
  return until("a catch in area 1", async () => {
    await hunt(page, touch);
    const r = await record(page);
    return r && (r.Area_Norma1 || 0) > 0 ? r : null;
  }, 240000, why);
}

// In the area the zombie walks where the player taps: a tap a little above
// the human nearest to it, as the bot taps, then time for it to walk.
async function hunt(page, touch) {
  const h = await page.evaluate(() => Module.murkoHunt());
  if (!h || !h.humans.length) return;
  const d = (p) => Math.hypot(p.x - h.zombie.x, p.y - h.zombie.y);
  const near = h.humans.reduce((a, b) => (d(b) < d(a) ? b : a));
  await tapStage(page, Math.min(620, Math.max(20, near.x)), Math.min(740, Math.max(330, near.y - 30)), touch);
  await sleep(300);
}

// The tolerance of the desktop's own comparison of two drawings of one screen.
function compare(a, b) {
  let beyond = 0, sum = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; ++i) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
      worst = Math.max(worst, d);
      sum += d;
    }
    if (worst > 40) ++beyond;
  }
  return { beyond: beyond / n, mean: sum / (3 * n) };
}

let site, chrome;
before(async () => {
  assert.ok(siteDir && fs.existsSync(path.join(siteDir, "index.html")), "MURKO_SITE names the built site");
  site = await serve(siteDir);
  chrome = await launch();
});
after(async () => {
  if (chrome) await chrome.done();
  if (site) await site.close();
});

describe("the site in chromium", { concurrency: true }, () => {
test("the title appears and looks as the native driver draws it", async () => {
  const { page, logs } = await openGame(chrome.browser, site.url + "?screen=640x960&seed=1&frames=30&renderer=software",
    { width: 640, height: 960 });
  const ms = await page.evaluate(() => Module.murkoPage.firstFrameMs);
  assert.ok(ms > 0 && ms < 20000, "first frame after " + ms + " ms");
  // The game holds after its 30th frame, as the driver's screenshot does; the picture is that frame's once drawn.
  await until("the 30th frame drawn", () => page.evaluate(() => Module.murkoPage.view.steps >= 30), 60000,
    () => describePage(page, logs));
  const shot = await page.screenshot({ clip: { x: 0, y: 0, width: 640, height: 960 }, encoding: "base64" });
  if (native) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "murko-native-"));
    // The native driver draws with the site's own font, so that only the drawing is compared.
    const font = path.join(siteDir, "..", "font", "murko.ttf");
    execFileSync(native, ["--headless", "--data-dir", dir, "--font", font, "--script", "-"],
      { input: `launch\nframes 30\nscreenshot ${dir}/title.png\n`, env: { ...process.env, DISPLAY: "" } });
    const pixels = await page.evaluate(async (a, b) => {
      async function read(src) {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = 640; c.height = 960;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0, 640, 960);
        return Array.from(g.getImageData(0, 0, 640, 960).data);
      }
      return [await read("data:image/png;base64," + a), await read("data:image/png;base64," + b)];
    }, shot, fs.readFileSync(`${dir}/title.png`).toString("base64"));
    fs.rmSync(dir, { recursive: true, force: true });
    const d = compare({ width: 640, height: 960, data: pixels[0] }, { width: 640, height: 960, data: pixels[1] });
    // The desktop's rule for two drawings of one screen: at most 1.5% of the pixels off by more than 40,
    // 2.5 levels on average.
    assert.ok(d.beyond <= 0.015 && d.mean <= 2.5, `browser and native differ: ${JSON.stringify(d)}`);
  }
  assert.ok(!logs.some((l) => l.startsWith("pageerror")), logs.join("\n"));
  await page.close();
});

test("a new game by mouse reaches area 1 and catches; a reload keeps the record", async () => {
  const ctx = await chrome.browser.createIncognitoBrowserContext();
  const { page, logs } = await openGame(ctx, site.url, { width: 480, height: 720 });
  const r = await newGameToArea(page, logs, false);
  assert.strictEqual(r.storyView, 1);
  assert.ok(r.stock > 0, "the catches add to the stock");
  await page.reload();
  await firstFrame(page);
  const again = await record(page);
  assert.strictEqual(again.storyView, 1);
  assert.ok(again.Area_Norma1 >= r.Area_Norma1);
  // The game itself reads the record back.
  assert.ok(await page.evaluate(() => Module.murkoStore.values.murko.Area_Norma1) >= r.Area_Norma1);
  await ctx.close();
});

for (const [name, viewport] of [["portrait", { width: 390, height: 844 }], ["landscape", { width: 844, height: 390 }]]) {
  test(`a new game by touch on a phone (${name}, DPR 3) reaches area 1 and catches`, async () => {
    const ctx = await chrome.browser.createIncognitoBrowserContext();
    const { page, logs } = await openGame(ctx, site.url,
      { ...viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const size = await page.evaluate(() => [document.getElementById("canvas").width, window.innerWidth]);
    assert.strictEqual(size[0], size[1] * 3, "the canvas is sharp at the device's pixel ratio");
    const r = await newGameToArea(page, logs, true);
    assert.ok(r.stock > 0);
    await ctx.close();
  });
}

// Touch points of the DevTools protocol, in CSS pixels: fingers held down
// while others come and go. One session for them all: it keeps which are down.
async function touchScreen(page) {
  const cdp = await page.target().createCDPSession();
  return {
    send: (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints }),
    done: () => cdp.detach(),
  };
}

test("a second finger does nothing", async () => {
  const ctx = await chrome.browser.createIncognitoBrowserContext();
  const { page, logs } = await openGame(ctx, site.url,
    { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const why = () => describePage(page, logs);
  await until("the title started", async () => (await state(page, ["infoDialogFlg"])).infoDialogFlg >= 1, 60000, why);
  const v = await page.evaluate(() => Module.murkoPage.view);
  const start = await clipOf(page, "start_btn");
  const p = start.press || { x: start.x + start.w / 2, y: start.y + start.h / 2 };
  const onStart = { x: v.originX + p.x * v.scale, y: v.originY + p.y * v.scale, id: 2 };
  const elsewhere = { x: v.originX + 320 * v.scale, y: v.originY + 200 * v.scale, id: 1 };
  // The first finger rests on the town; a second comes down on スタート (which
  // acts on its press) while it is held, and both lift.
  const fingers = await touchScreen(page);
  await fingers.send("touchStart", [elsewhere]);
  await fingers.send("touchStart", [elsewhere, onStart]);
  await fingers.send("touchEnd", []);
  // Nothing is waited on here but frames: the game must have seen the taps and stayed.
  const steps = await page.evaluate(() => Module.murkoPage.view.steps);
  await until("a dozen frames after the taps", () => page.evaluate((n) => Module.murkoPage.view.steps >= n + 12, steps),
    30000, why);
  assert.strictEqual((await state(page)).scene, "HomeScene", "the second finger pressed スタート");
  // A finger of its own on スタート starts the game.
  await fingers.send("touchStart", [onStart]);
  await fingers.send("touchEnd", []);
  await fingers.done();
  await until("the opening", async () => (await state(page)).scene === "StoryScene", 30000, why);
  await ctx.close();
});

test("a tab killed during play leaves a record that opens with its last flush whole", async () => {
  const ctx = await chrome.browser.createIncognitoBrowserContext();
  const { page, logs } = await openGame(ctx, site.url, { width: 480, height: 720 });
  const before = await newGameToArea(page, logs, false);
  // Catch on until the record has a few catches, then kill the renderer in the
  // middle of play: no pagehide, no last save.
  await until("three catches", async () => {
    await hunt(page, false);
    const r = await record(page);
    return r && r.Area_Norma1 >= before.Area_Norma1 + 2;
  }, 240000, () => describePage(page, logs));
  // The renderer dies at once and never answers: the crash is seen as the page's "error".
  const crashed = new Promise((resolve) => page.once("error", resolve));
  const cdp = await page.target().createCDPSession();
  cdp.send("Page.crash").catch(() => {});
  await crashed;
  await page.close().catch(() => {});
  // The record as a page of the same site without the game finds it: each
  // catch adds one to Area_Norma1 and the area's worth to stock and
  // totalZombie in one flush, so a whole flush keeps them in step.
  const reader = await ctx.newPage();
  await reader.goto(site.url + "FONT-LICENSE.txt");
  const left = await record(reader);
  await reader.close();
  assert.ok(left && left.Area_Norma1 >= before.Area_Norma1 + 2, JSON.stringify(left));
  assert.strictEqual(left.storyView, 1);
  const worth = before.totalZombie / before.Area_Norma1;
  assert.ok(worth > 0, JSON.stringify(before));
  assert.strictEqual(left.totalZombie, left.Area_Norma1 * worth, "a flush cut in two: " + JSON.stringify(left));
  assert.strictEqual(left.stock, left.totalZombie, JSON.stringify(left));
  // And the game opens on it.
  const again = await openGame(ctx, site.url, { width: 480, height: 720 });
  const held = await again.page.evaluate(() => Module.murkoStore.values.murko);
  assert.strictEqual(held.Area_Norma1, left.Area_Norma1);
  assert.strictEqual(held.stock, left.stock);
  await until("the title", async () => (await state(again.page)).scene === "HomeScene", 60000,
    () => describePage(again.page, again.logs));
  await ctx.close();
});

test("a browser that refuses storage still plays, and says so once", async () => {
  const ctx = await chrome.browser.createIncognitoBrowserContext();
  const { page, logs } = await openGame(ctx, site.url, { width: 480, height: 720 }, () => {
    IDBFactory.prototype.open = function () { throw new DOMException("refused", "SecurityError"); };
  });
  const why = () => describePage(page, logs);
  await until("the title", async () => (await state(page)).scene === "HomeScene", 60000, why);
  await until("the opening", async () => {
    if ((await state(page)).scene === "StoryScene") return true;
    await tapClip(page, "start_btn", false);
    return false;
  }, 60000, why);
  const said = logs.filter((l) => l.includes("will not be saved"));
  assert.strictEqual(said.length, 1, logs.join("\n"));
  await ctx.close();
});

test("after one visit the game loads and plays offline", async () => {
  // A server of its own, so that going offline holds up no other test.
  const own = await serve(siteDir);
  const ctx = await chrome.browser.createIncognitoBrowserContext();
  try {
    const { page, logs } = await openGame(ctx, own.url, { width: 480, height: 720 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until("the offline copy", () => page.evaluate(async () => {
      const keys = await caches.keys();
      if (!keys.length) return false;
      const c = await caches.open(keys[0]);
      return (await c.keys()).length >= 5;
    }), 30000);
    await page.setOfflineMode(true);
    own.offline = true;
    await page.reload();
    await firstFrame(page);
    await until("the title", async () => (await state(page)).scene === "HomeScene", 60000,
      () => describePage(page, logs));
    await page.setOfflineMode(false);
  } finally {
    await ctx.close();
    await own.close();
  }
});

test("with murko-server the ads show its pages in their rectangles; an icon's link opens a new tab", async (t) => {
  const server = await startServer(siteDir);
  if (!server) return t.skip("MURKO_SERVER is not set");
  try {
    const ctx = await chrome.browser.createIncognitoBrowserContext();
    const { page } = await openGame(ctx, server.url + "?screen=640x960", { width: 480, height: 720 });
    // The first launch shows no full-screen ad; the footer and the title's icons come up.
    const shown = await until("the ads", async () => {
      const frames = await shownViews(page);
      return frames.some((f) => f.src.includes("murko_fotter.php")) && frames.some((f) => f.src.includes("murko_icon.php")) ? frames : null;
    }, 30000);
    const view = await page.evaluate(() => Module.murkoPage.view);
    const footer = shown.find((f) => f.src.includes("murko_fotter.php"));
    // The footer's rectangle on a screen of the stage's shape: (0, 860, 640, 100).
    for (const [got, want] of [[footer.x, view.originX], [footer.y, view.originY + 860 * view.scale],
      [footer.w, 640 * view.scale], [footer.h, 100 * view.scale]]) assert.ok(Math.abs(got - want) < 2, JSON.stringify(footer));
    // A tap on an icon's link: a new tab with its address.
    const icon = shown.find((f) => f.src.includes("murko_icon.php"));
    const href = await page.evaluate((src) => {
      const f = Array.from(document.querySelectorAll("#views iframe")).find((x) => x.src === src);
      return f.contentDocument.querySelector("a[href]").href;
    }, icon.src);
    const opened = ctx.waitForTarget((tg) => tg.url() === href, { timeout: 20000 });
    await page.mouse.click(icon.x + icon.w / 2, icon.y + icon.h / 2);
    assert.ok(await opened, "a tab opened at " + href);
    await ctx.close();
  } finally {
    server.stop();
  }
});

// The full-screen ad opens over the first scene started after a launch, when
// that is the title, on every launch but the very first (which registers for
// notifications instead), and over no later scene of the run.
test("with murko-server the full-screen ad comes up over the title on the second launch and later, once a run",
  async (t) => {
    const server = await startServer(siteDir);
    if (!server) return t.skip("MURKO_SERVER is not set");
    const ctx = await chrome.browser.createIncognitoBrowserContext();
    try {
      const fields = ["infoDialogFlg", "ad_zengamen.stat", "ad_zengamen.x"];
      const zengamen = (views) => views.find((f) => f.src.includes("/app_cm/300x250_disp.php"));
      let { page, logs } = await openGame(ctx, server.url + "?screen=640x960", { width: 480, height: 720 });
      const why = () => describePage(page, logs, fields);
      const titleStarted = () => until("the title started", async () => {
        const s = await state(page, fields);
        return s.scene === "HomeScene" && s.infoDialogFlg >= 1 ? s : null;
      }, 60000, why);
      // Launch 1: the icons come up, the full-screen ad does not.
      await titleStarted();
      await until("the icons", async () => (await shownViews(page)).some((f) => f.src.includes("murko_icon.php")),
        30000, why);
      let s = await state(page, fields);
      assert.ok(s["ad_zengamen.x"] < -1000, "first launch: " + JSON.stringify(s));
      assert.strictEqual(zengamen(await shownViews(page)), undefined);
      for (const launchNo of [2, 3]) {
        await page.reload();
        await firstFrame(page);
        await titleStarted();
        const ad = await until(`the full-screen ad on launch ${launchNo}`, async () => zengamen(await shownViews(page)),
          30000, why);
        const view = await page.evaluate(() => Module.murkoPage.view);
        // Its page at (80, 235, 480, 400) on the stage, the small ads paused under it.
        for (const [got, want] of [[ad.x, view.originX + 80 * view.scale], [ad.y, view.originY + 235 * view.scale],
          [ad.w, 480 * view.scale], [ad.h, 400 * view.scale]]) assert.ok(Math.abs(got - want) < 2, JSON.stringify(ad));
        s = await state(page, fields);
        assert.strictEqual(s["ad_zengamen.stat"], 2, JSON.stringify(s));
        assert.ok(!(await shownViews(page)).some((f) => f.src.includes("murko_icon.php")), "the icons are paused");
        // Closed, the icons come back.
        await until("the close button", async () => {
          const c = await clipOf(page, "/Main.Zengamen.haikei.close_btn") || await clipOf(page, "/Zengamen.haikei.close_btn");
          return c && c.visible && c.press;
        }, 30000, why);
        if (!(await tapClip(page, "/Main.Zengamen.haikei.close_btn", false))) await tapClip(page, "/Zengamen.haikei.close_btn", false);
        await until("the icons again", async () => {
          const v = await shownViews(page);
          return !zengamen(v) && v.some((f) => f.src.includes("murko_icon.php"));
        }, 30000, why);
      }
      // A later scene of the run gets none: スタート to the opening.
      await until("the opening", async () => {
        if ((await state(page)).scene === "StoryScene") return true;
        await tapClip(page, "start_btn", false);
        return false;
      }, 60000, why);
      const steps = await page.evaluate(() => Module.murkoPage.view.steps);
      await until("two seconds of the opening", () => page.evaluate((n) => Module.murkoPage.view.steps >= n + 48, steps),
        60000, why);
      s = await state(page, fields);
      assert.ok(s["ad_zengamen.x"] < -1000 && !zengamen(await shownViews(page)), JSON.stringify(s));
    } finally {
      await ctx.close();
      server.stop();
    }
  });
});
