// The browser build in a real browser: Debian's chromium (software WebGL)
// driven by playwright-core, the page served from build/web/site on
// loopback. Plays the game through touch, mouse and keys, reads the state
// the page exposes (window.tdState()), takes a screenshot for docs/, and
// reloads to find the preferences kept in IndexedDB.
//
//   scripts/build-web && (cd web && npm ci && npm test)
//
// TD_WEB_SITE points at another build; TD_WEB_SHOT at another screenshot.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const require = createRequire(path.join(root, "web/package.json"));
const { chromium } = require("playwright-core");

const site = process.env.TD_WEB_SITE || path.join(root, "build/web/site");
const shot = process.env.TD_WEB_SHOT || path.join(root, "docs/web-demo.png");
// A phone held upright.
const phone = { width: 390, height: 844, scale: 2 };

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

let server, origin, browser, context, page, cdp;

function serve(dir) {
  return http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const name = url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
}

function chromiumPath() {
  if (process.env.TD_CHROMIUM) return process.env.TD_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

const state = () => page.evaluate(() => window.tdState());

// Polls the page's state until pred holds; the state it held, or a failure
// naming what was awaited and the last state seen.
async function until(what, pred, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let s = null;
  for (;;) {
    s = await state();
    if (s && pred(s)) return s;
    if (Date.now() > deadline) assert.fail(`waited for ${what}; last state: ${JSON.stringify(s && { web: s.web, demo: s.demo })}`);
    await page.waitForTimeout(50);
  }
}

async function openPage() {
  await page.goto(origin + "/");
  await page.waitForFunction(() => window.tdFirstFrameMs !== undefined, null, { timeout: 60000 });
  return state();
}

// A finger drawn across the screen in CSS pixels, as the touch screen sends it.
async function touchSwipe(from, to, steps = 6) {
  const point = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(0) });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(i / steps) });
    await page.waitForTimeout(16);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no web build in ${site}: run scripts/build-web`);
  server = serve(site);
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-sandbox", "--mute-audio"],
  });
  context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.scale,
    hasTouch: true,
    isMobile: true,
  });
  page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e.stack));
  cdp = await context.newCDPSession(page);
});

after(async () => {
  await browser?.close();
  server?.close();
});

test("the page draws, plays through touch, mouse and keys, and keeps its preferences over a reload", async (t) => {
  const first = await openPage();
  t.diagnostic(`first frame drawn ${Math.round(await page.evaluate(() => window.tdFirstFrameMs))} ms after navigation`);

  // The canvas fills the phone's screen at the device's pixel ratio.
  const canvas = first.web.canvas;
  assert.equal(canvas.cssWidth, phone.width);
  assert.equal(canvas.cssHeight, phone.height);
  assert.equal(canvas.pixelRatio, phone.scale);
  assert.equal(canvas.width, phone.width * phone.scale);
  assert.equal(canvas.height, phone.height * phone.scale);
  assert.equal(first.web.sound, false, "no sound before the player touches the page");

  // The run goes on: the score grows frame by frame.
  const s0 = await until("the run to start", (s) => s.demo && s.web.frames > 2);
  await until("the score to grow", (s) => s.demo.score > s0.demo.score);
  assert.equal(s0.demo.lane, 1);

  // Each input path changes lane once, in the direction of the gesture.
  const cases = [
    { name: "touch swipe right", lane: 2, act: () => touchSwipe({ x: 150, y: 650 }, { x: 300, y: 650 }) },
    {
      name: "mouse drag left",
      lane: 1,
      act: async () => {
        await page.mouse.move(300, 650);
        await page.mouse.down();
        for (let i = 1; i <= 6; ++i) await page.mouse.move(300 - 25 * i, 650);
        await page.mouse.up();
      },
    },
    { name: "arrow key left", lane: 0, act: () => page.keyboard.press("ArrowLeft") },
    { name: "key D (right)", lane: 1, act: () => page.keyboard.press("d") },
  ];
  for (const c of cases) {
    await c.act();
    const s = await until(`${c.name} to reach lane ${c.lane}`, (s) => s.demo.lane === c.lane);
    assert.equal(s.demo.lane, c.lane, c.name);
  }
  // A picture of the run at a phone's size, back in the middle lane.
  await until("the runner to settle in its lane", (s) => s.demo.runnerX === 0);
  await page.screenshot({ path: shot });

  // Sound starts with the first touch, click or key.
  const afterInput = await state();
  assert.equal(afterInput.web.sound, true);
  assert.ok(afterInput.web.audioBackend, "an audio backend is named");

  // Up on the screen is up for the game: a swipe towards the top hops. The
  // hop is over within a few frames, so the page watches every frame for it.
  await page.evaluate(() => {
    window.tdHighest = 0;
    const watch = () => {
      const s = window.tdState();
      if (s && s.demo) window.tdHighest = Math.max(window.tdHighest, s.demo.runnerY);
      window.tdWatch = requestAnimationFrame(watch);
    };
    watch();
  });
  await touchSwipe({ x: 195, y: 700 }, { x: 195, y: 520 });
  await page
    .waitForFunction(() => window.tdHighest > 0.2, null, { timeout: 20000 })
    .catch(() => assert.fail("the runner never left the ground after a swipe up"));
  await page.evaluate(() => cancelAnimationFrame(window.tdWatch));

  // The pause button sits at the top right: a tap there (and not at the
  // bottom right, where a flipped y would land) stops the run.
  await page.touchscreen.tap(phone.width - 35, 40);
  const paused = await until("the pause", (s) => s.demo.paused);
  await page.waitForTimeout(300);
  assert.equal((await state()).demo.score, paused.demo.score, "the score holds while paused");
  await page.touchscreen.tap(phone.width - 35, 40);
  await until("the run to resume", (s) => !s.demo.paused);

  // Every start is counted in the preferences; the count survives a reload
  // once the store's last commit reached IndexedDB.
  const before = await until("the preferences to sync", (s) => s.web.prefs.syncs >= 1 && !s.web.prefs.syncPending);
  assert.equal(before.web.prefs.persistent, true);
  assert.equal(before.web.prefs.syncFailures, 0);
  const again = await openPage();
  assert.equal(again.web.starts, before.web.starts + 1);
});
