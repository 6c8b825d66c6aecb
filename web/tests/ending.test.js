// A whole game in the browser: the bot's game from a fresh record to the end
// of the world, recorded natively as a session, replayed by the page through
// the game's own seam at many steps an animation frame (a knob only a test's
// script sets), to the ending notice; the record the page leaves in
// IndexedDB is the native replay's, key for key.
// Environment: MURKO_SITE, MURKO_NATIVE (the native murko), MURKO_BOT (murko-bot).
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { serve } = require("./static-server.js");
const { launch, until, openGame, state, describePage, record } = require("./page.js");

const siteDir = process.env.MURKO_SITE;
const native = process.env.MURKO_NATIVE;
const bot = process.env.MURKO_BOT;

let site, chrome, dir;
before(async () => {
  assert.ok(siteDir && fs.existsSync(path.join(siteDir, "index.html")), "MURKO_SITE names the built site");
  site = await serve(siteDir);
  chrome = await launch();
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "murko-ending-"));
});
after(async () => {
  if (chrome) await chrome.done();
  if (site) await site.close();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// print-record's lines as numbers by key.
function parseRecord(text) {
  const out = {};
  for (const line of text.split("\n")) {
    const m = /^(\S+) (\S+)$/.exec(line);
    if (m) out[m[1]] = Number(m[2]);
  }
  return out;
}

test("the bot's whole game replays in the browser to the ending, with the native game's record", async (t) => {
  if (!native || !bot) return t.skip("MURKO_NATIVE and MURKO_BOT are not set");
  const session = path.join(dir, "game.session");
  const played = execFileSync(bot, ["--seed", "1", "--record-session", session], { cwd: dir, encoding: "utf8" });
  assert.match(played, /reached=1/, played);
  const text = fs.readFileSync(session, "utf8");
  const wanted = parseRecord(execFileSync(native, ["--headless", "--replay", session, "--script", "-"],
    { input: "print-record\n", encoding: "utf8", env: { ...process.env, DISPLAY: "" } }));
  assert.strictEqual(wanted.ALL_COMPLETE, 1, "the native replay reaches the end");

  const ctx = await chrome.browser.createIncognitoBrowserContext();
  const { page, logs } = await openGame(ctx, site.url, { width: 480, height: 720 }, (file) => {
    window.murkoTest = { replay: file, stepsPerFrame: 400 };
  }, text);
  const why = () => describePage(page, logs, ["ALL_COMPLETE", "noticeFrame"]);
  const done = await until("the end of the replay", () => page.evaluate(() => Module.murkoPage.replay), 900000, why);
  assert.strictEqual(done.divergence, "", "the replay diverged");
  // The bot stops on the Japan or world map once the earth's report and the
  // ending notice have been seen.
  const s = await state(page, ["ALL_COMPLETE", "ending_flg"]);
  assert.ok(["Japan", "World"].includes(s.scene) && s.ending_flg === 1, JSON.stringify(s));
  if (process.env.MURKO_TEST_OUT) await page.screenshot({ path: path.join(process.env.MURKO_TEST_OUT, "ending.png") });
  // Every flush is a transaction under way: the record is read once the last has landed.
  const got = await until("the last flush in IndexedDB", async () => {
    const r = await record(page);
    const held = await page.evaluate(() => Module.murkoStore.values.murko);
    return r && JSON.stringify(Object.entries(r).sort()) === JSON.stringify(Object.entries(held).sort()) ? r : null;
  }, 30000, why);
  assert.deepStrictEqual(Object.keys(got).sort(), Object.keys(wanted).sort());
  for (const k of Object.keys(wanted)) assert.strictEqual(got[k], wanted[k], `${k}: browser ${got[k]}, native ${wanted[k]}`);
  await ctx.close();
});
