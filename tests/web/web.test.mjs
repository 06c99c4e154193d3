// The browser build in a real browser: Debian's chromium (software WebGL)
// driven by playwright-core, the page served by tarvelo-server (--static)
// on loopback, as players get it. A new player's first start, requests
// through the page's fetch to that server, then a player who has done the
// tutorial (a profile made by td-make-profile --browser, put into the
// browser's storage) taps to play, swipes, runs until the crash, and
// reloads to find the run's coins kept. Leaves the menu and the run in
// docs/, and prints the download size and the time to the first frame.
//
//   scripts/web-test      (after scripts/test, which builds build/dev)
//
// TD_NATIVE_BUILD names the native build with tarvelo-server and
// tools/td-make-profile (default build/dev), TD_WEB_SITE another web build,
// TD_WEB_SHOTS another folder for the pictures.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const require = createRequire(path.join(root, "web/package.json"));
const { chromium } = require("playwright-core");

const site = path.resolve(process.env.TD_WEB_SITE || path.join(root, "build/web/site"));
const native = path.resolve(root, process.env.TD_NATIVE_BUILD || "build/dev");
const shots = path.resolve(process.env.TD_WEB_SHOTS || path.join(root, "docs"));
// A phone held upright.
const phone = { width: 390, height: 844, scale: 2 };

let tmp, server, origin, browser, context, page, cdp;
const figures = {};

function chromiumPath() {
  if (process.env.TD_CHROMIUM) return process.env.TD_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

// tarvelo-server on a free loopback port, serving the build at /.
async function startServer() {
  const portFile = path.join(tmp, "port");
  const proc = spawn(
    path.join(native, "tarvelo-server"),
    ["--listen", "127.0.0.1:0", "--port-file", portFile, "--db", `sqlite:${path.join(tmp, "server.db")}`, "--static", site],
    { stdio: ["ignore", "inherit", "inherit"] },
  );
  const deadline = Date.now() + 20000;
  while (!fs.existsSync(portFile) || !fs.readFileSync(portFile, "utf8").trim()) {
    if (proc.exitCode !== null) assert.fail(`tarvelo-server exited (${proc.exitCode})`);
    if (Date.now() > deadline) assert.fail("tarvelo-server did not start listening");
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return { proc, port: Number(fs.readFileSync(portFile, "utf8").trim()) };
}

const state = () => page.evaluate(() => window.tdState());

// Polls the page's state until pred holds; the state it held, or a failure
// naming what was awaited and the parts of the last state that matter.
async function until(what, pred, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let s = null;
  for (;;) {
    s = await state();
    if (s && pred(s)) return s;
    if (Date.now() > deadline) assert.fail(`waited for ${what}; last state: ${JSON.stringify(s && brief(s))}`);
    await page.waitForTimeout(50);
  }
}

// The dump's sections merge into one object: the scene, the shared
// record's fields (statusGame is a number: 0 menu, 2 play, 5 over) and the
// runner's own under "hero".
const Status = { menu: 0, play: 2, over: 5 };
const brief = (s) => ({
  web: s.web,
  scene: s.activeScene,
  status: s.statusGame,
  guide: s.gameGuide,
  score: s.scorePlayer,
  coins: s.coinPlayer,
  totalCoin: s.totalCoin,
  lane: s.hero?.numberLaneNew,
});
const lane = (s) => s.hero?.numberLaneNew;
// The coins of the first-play bonus.
const firstBonus = 5000;
const atMenu = (s) => s.activeScene === "MainGame" && s.statusGame === Status.menu;

async function openPage(navigate) {
  await navigate();
  await page.waitForFunction(() => window.tdFirstFrameMs !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.tdFirstFrameMs);
}

// The preferences' last commit has reached IndexedDB.
const synced = (s) => s.web.prefs.syncs >= 1 && !s.web.prefs.syncPending && s.web.prefs.syncFailures === 0;

// Waits until the game has drawn another frame. Software WebGL on a busy
// machine may draw only a few frames a second; gestures are spread over
// frames, as a finger's are, whatever the frame rate.
async function nextFrame() {
  const seen = await page.evaluate(() => window.tdState().web.frames);
  await page.waitForFunction((f) => window.tdState().web.frames > f, seen, { timeout: 10000 });
}

// A finger drawn across the screen in CSS pixels, as the touch screen sends it.
async function touchSwipe(from, to, steps = 4) {
  const point = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(0) });
  await nextFrame();
  for (let i = 1; i <= steps; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(i / steps) });
    await nextFrame();
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// A port nothing listens on, and a server that accepts and never answers.
async function deadEnds() {
  const closed = net.createServer();
  await new Promise((ok) => closed.listen(0, "127.0.0.1", ok));
  const closedPort = closed.address().port;
  await new Promise((ok) => closed.close(ok));
  const silent = net.createServer(() => {});
  await new Promise((ok) => silent.listen(0, "127.0.0.1", ok));
  return { closedPort, silent };
}

before(async () => {
  for (const f of ["index.html", "index.js", "index.wasm", "index.data"])
    assert.ok(fs.existsSync(path.join(site, f)), `no ${f} in ${site}: run scripts/build-web`);
  for (const f of ["tarvelo-server", "tools/td-make-profile"])
    assert.ok(fs.existsSync(path.join(native, f)), `no ${f} in ${native}: build it (scripts/test) or set TD_NATIVE_BUILD`);
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "td-web-"));
  server = await startServer();
  origin = `http://127.0.0.1:${server.port}`;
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
  server?.proc.kill();
  if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
  if (Object.keys(figures).length) console.log(`web figures: ${JSON.stringify(figures)}`);
});

test("the download, gzip-compressed, stays small", () => {
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  const kib = (n) => Math.round(n / 1024);
  const sizes = { wasm: gz("index.wasm"), data: gz("index.data"), js: gz("index.js"), html: gz("index.html") };
  figures.gzipKiB = Object.fromEntries(Object.entries(sizes).map(([k, v]) => [k, kib(v)]));
  figures.gzipKiB.wasmPlusData = kib(sizes.wasm + sizes.data);
  // The fonts are cut down to the language tables' characters: whole Noto
  // CJK fonts alone would be tens of megabytes.
  assert.ok(sizes.data < 16 * 1024 * 1024, `the data package is ${kib(sizes.data)} KiB gzip-compressed`);
});

test("a new player: splash, loading, the menu waiting with the tutorial ahead", async () => {
  figures.firstFrameMs = Math.round(await openPage(() => page.goto(origin + "/")));
  const first = await state();
  // The canvas fills the phone's screen at the device's pixel ratio.
  const canvas = first.web.canvas;
  assert.deepEqual(
    [canvas.cssWidth, canvas.cssHeight, canvas.pixelRatio, canvas.width, canvas.height],
    [phone.width, phone.height, phone.scale, phone.width * phone.scale, phone.height * phone.scale],
  );
  assert.equal(first.web.sound, false, "no sound before the player touches the page");
  assert.notEqual(first.activeScene, "MainGame", "the first frame is the splash's or the loading scene's");

  const menu = await until("the menu", atMenu, 60000);
  figures.menuMs = Math.round(await page.evaluate(() => performance.now()));
  assert.equal(menu.gameGuide, "YES", "a new player's first run is the tutorial");
  assert.equal(menu.web.prefs.persistent, true, "the preferences live on IndexedDB");
  await until("the new profile to reach IndexedDB", synced);
});

test("requests go through the page's fetch to the server that served it", async () => {
  const { closedPort, silent } = await deadEnds();
  try {
    const cases = [
      {
        name: "a form post the server takes (the form's characters survive the encoding)",
        send: ["POST", "/api/score", "table=useKrandel\nidUser=web-test-device\nname=Ana & Bo+1\navatar=\nscore=4321\ncountry=Null", 10],
        expect: (r) => r.status === 200 && r.body === "Done",
      },
      {
        name: "the board then holds the post, by the page's origin in full",
        send: ["POST", `${origin}/api/board/world`, "table=useKrandel\nlimit=5", 10],
        expect: (r) => r.status === 200 && r.body.split("\n").some((l) => l.startsWith("Ana & Bo+1;") && l.endsWith(";4321")),
      },
      {
        name: "an error status comes with the server's reason",
        send: ["GET", "/api/board/world", "", 10],
        expect: (r) => r.status === 405 && r.body.startsWith("Error:") && r.error === "",
      },
      {
        name: "a refused connection answers with status 0 and a reason",
        send: ["GET", `http://127.0.0.1:${closedPort}/`, "", 10],
        expect: (r) => r.status === 0 && r.error !== "",
      },
      {
        name: "a server that never answers is given up at the timeout",
        send: ["GET", `http://127.0.0.1:${silent.address().port}/`, "", 0.3],
        expect: (r) => r.status === 0 && r.error === "timed out",
      },
    ];
    for (const c of cases) {
      const id = await page.evaluate(
        ([m, u, f, t]) => Module.ccall("td_web_http_send", "number", ["string", "string", "string", "number"], [m, u, f, t]),
        c.send,
      );
      const s = await until(`the answer to: ${c.name}`, (s) => s.web.httpProbes.some((p) => p.id === id), 15000);
      const reply = s.web.httpProbes.find((p) => p.id === id);
      assert.ok(c.expect(reply), `${c.name}: ${JSON.stringify(reply)}`);
    }
    // Every probe was answered once; and once the game's own requests of the
    // menu (its score post, the rivals' board) have settled too, the client
    // holds nothing: no answered probe is left behind in its queue.
    assert.equal((await state()).web.httpProbesPending, 0);
    await until("the page's HTTP queue to empty", (s) => s.web.http.pending === 0, 30000);
  } finally {
    silent.close();
  }
});

test("a name in a script the game's texts do not use fetches its face once; a page without one fetches none", async () => {
  const fetches = () => page.evaluate(() => (Module.tdFontFetches || []).map((f) => ({ ...f })));
  const missing = (text) =>
    page.evaluate((t) => Module.ccall("td_web_missing_glyphs", "number", ["string"], [t]), text);
  const kib = (n) => Math.round(n / 1024);
  const gzKiB = (file) => kib(zlib.gzipSync(fs.readFileSync(path.join(site, "fonts-extra", file)), { level: 9 }).length);
  // The menu, its texts and a Latin name: everything came in the package.
  assert.deepEqual(await fetches(), [], "the menu fetched a face");
  assert.equal(await missing("Ana & Bo 42"), 0);
  assert.deepEqual(await fetches(), [], "a Latin name fetched a face");
  figures.fontFetchKiB = { latinName: 0 };

  const cases = [
    { what: "a Hebrew name", text: "דניאל 42", files: ["NotoSansHebrew-Bold.ttf"] },
    { what: "a Thai name", text: "สมชาย", files: ["NotoSansThai-Bold.ttf"] },
    { what: "a second Hebrew name", text: "שרה", files: [] },
    { what: "an emoji name", text: "Ana 👋🏽🇧🇷", files: ["NotoColorEmoji.ttf"] },
  ];
  for (const c of cases) {
    const before = (await fetches()).length;
    const first = await missing(c.text);
    if (c.files.length) assert.ok(first > 0, `${c.what}: no glyph is missing before its face arrives`);
    const deadline = Date.now() + 30000;
    let now;
    for (;;) {
      now = (await fetches()).slice(before);
      if (now.length === c.files.length && now.every((f) => f.done)) break;
      if (Date.now() > deadline) assert.fail(`${c.what}: fetches ${JSON.stringify(now)}`);
      await page.waitForTimeout(50);
    }
    assert.deepEqual(now.map((f) => f.file), c.files, c.what);
    for (const f of now) assert.ok(f.status === 200 && f.error === "" && f.bytes > 0, `${c.what}: ${JSON.stringify(f)}`);
    assert.equal(await missing(c.text), 0, `${c.what}: glyphs still missing once its face is in`);
    if (c.files.length) figures.fontFetchKiB[c.what] = { bytes: kib(now[0].bytes), gzip: gzKiB(now[0].file) };
  }
});

test("a run: tap to play, the score grows, swipes change lane, the crash banks the coins over a reload", async () => {
  // A player who has done the tutorial, as the game itself saves one, put
  // into the browser's storage while the game stands still; then a reload.
  const made = path.join(tmp, "profile");
  fs.mkdirSync(made);
  execFileSync(path.join(native, "tools/td-make-profile"), ["--browser", path.join(made, "preferences.bin"), "0"]);
  const files = ["preferences.bin", "device-id"].map((f) => [f, [...fs.readFileSync(path.join(made, f))]]);
  await until("the preferences to settle", synced);
  await page.evaluate(async (files) => {
    Module.pauseMainLoop();
    for (const [name, bytes] of files) Module.FS.writeFile(`/prefs/${name}`, new Uint8Array(bytes));
    await new Promise((ok, fail) => Module.FS.syncfs(false, (e) => (e ? fail(e) : ok())));
  }, files);
  await openPage(() => page.reload());

  let menu = await until("the menu", atMenu, 60000);
  assert.equal(menu.gameGuide, "NO", "the stored profile was read: the tutorial is done");
  await page.waitForTimeout(1500);  // the menu's panels come in
  await page.screenshot({ path: path.join(shots, "web-menu.png") });

  // A run may end on an obstacle before every gesture was tried; then the
  // next run (after the reload that checks the coins) tries again.
  // Lane changes seen, by gesture, over the runs: at least one each way.
  const moved = new Set();
  const bothWays = () => [...moved].some((c) => c.step > 0) && [...moved].some((c) => c.step < 0);
  for (let attempt = 1; !bothWays(); ++attempt) {
    // Tap to play: the intro, then the run.
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    const start = await until("the run", (s) => s.statusGame === Status.play);
    assert.equal(start.web.sound, true, "the tap started the sound");

    // Each input path moves one lane in the direction of the gesture, from
    // the run's first moments (the middle lane meets the first obstacle soon).
    const from = lane(start);
    const cases = [
      { name: "touch swipe right", step: +1, act: () => touchSwipe({ x: 120, y: 600 }, { x: 300, y: 600 }) },
      { name: "arrow key left", step: -1, act: () => page.keyboard.press("ArrowLeft") },
      {
        name: "mouse drag left",
        step: -1,
        act: async () => {
          await page.mouse.move(300, 600);
          await page.mouse.down();
          for (let i = 1; i <= 4; ++i) {
            await nextFrame();
            await page.mouse.move(300 - 45 * i, 600);
          }
          await nextFrame();
          await page.mouse.up();
        },
      },
      { name: "key D (right)", step: +1, act: () => page.keyboard.press("d") },
    ];
    let expected = from, last = null, changes = 0;
    for (const c of cases) {
      const s0 = await state();
      // A crash this early ends the list; the lanes seen so far count.
      if (s0.statusGame !== Status.play) break;
      expected = lane(s0) + c.step;
      await c.act();
      const s = await until(`${c.name} to reach lane ${expected}`, (s) => lane(s) === expected || s.statusGame !== Status.play);
      last = s;
      if (lane(s) !== expected) break;
      ++changes;
      moved.add(c);
      if (changes === 1) await page.screenshot({ path: path.join(shots, "web-run.png") });
    }
    figures.laneChanges = [...moved].map((c) => c.name);
    figures.runs = attempt;
    if (!bothWays() && attempt === 4)
      assert.fail(`in 4 runs the lane changed only by ${figures.laneChanges} before a crash: ${JSON.stringify(last && brief(last))}`);
    if (changes >= 1) {
      const s = await state();
      assert.ok(s.scorePlayer > start.scorePlayer, `the score grew during the run: ${start.scorePlayer} -> ${s.scorePlayer}`);
    }

    // Up on the screen is up for the game: a swipe towards the top jumps.
    // The jump is over within a second, so the page watches every frame.
    if ((await state()).statusGame === Status.play) {
      await page.evaluate(() => {
        window.tdHighest = -Infinity;
        const watch = () => {
          const s = window.tdState();
          if (s && s.hero && s.hero.position) window.tdHighest = Math.max(window.tdHighest, s.hero.position[1]);
          window.tdWatch = requestAnimationFrame(watch);
        };
        watch();
      });
      const ground = (await state()).hero.position[1];
      await touchSwipe({ x: 195, y: 700 }, { x: 195, y: 480 });
      await page
        .waitForFunction((g) => window.tdHighest > g + 1, ground, { timeout: 10000 })
        .catch(async () => {
          if ((await state()).statusGame === Status.play) assert.fail("the runner never left the ground after a swipe up");
        });
      await page.evaluate(() => cancelAnimationFrame(window.tdWatch));
    }

    // The pause button sits at the top left: a tap there (and not at the
    // bottom left, where a flipped y would land) stops the game's clock;
    // Back (Escape) closes the dialog and the run counts down and goes on.
    if ((await state()).statusGame === Status.play) {
      await page.touchscreen.tap(32, 80);
      const resumable = (s) => (s.ui || []).some((e) => e.name === "ButtonResume" && e.interactable);
      const a = await until("the pause dialog", (s) => resumable(s) || s.statusGame !== Status.play, 15000);
      // A crash in the moment before the tap leaves nothing to pause.
      if (resumable(a)) {
        const b = await until("frames to go on under the dialog", (s) => s.web.frames >= a.web.frames + 10, 15000);
        assert.equal(b.gameTime, a.gameTime, "the game's clock stands while paused");
        assert.equal(b.scorePlayer, a.scorePlayer, "the score holds while paused");
        await page.keyboard.press("Escape");
        await until("the run to go on after the count-down", (s) => s.gameTime > b.gameTime && s.scorePlayer > b.scorePlayer, 15000);
      }
    }

    // The run goes on until the runner hits something; the second chance
    // passes, and the run's coins join the wallet.
    const crash = await until("the crash", (s) => s.statusGame === Status.over, 120000);
    const runCoins = crash.coinPlayer;
    const banked = await until(
      "the coins to be banked and stored",
      // The first declined second chance also brings its one-time bonus.
      (s) => s.totalCoin === menu.totalCoin + runCoins + (s.bonusFirst && !menu.bonusFirst ? firstBonus : 0) && synced(s),
      120000,
    );
    figures.runCoins = runCoins;
    figures.wallet = banked.totalCoin;

    await openPage(() => page.reload());
    const again = await until("the menu after the reload", atMenu, 60000);
    assert.equal(again.totalCoin, banked.totalCoin, "the wallet survived the reload");
    assert.equal(again.gameGuide, "NO");
    menu = again;
  }
  assert.ok(figures.wallet > 0, "the runs brought coins into the wallet");
});
