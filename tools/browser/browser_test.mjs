// The live cockpit in a real browser: Debian's chromium, driven by
// playwright-core, against `panelhost serve` on the loopback.
//   node tools/browser/browser_test.mjs BUILD_DIR
// Writes BUILD_DIR/browser/ (the screenshot, results.json); exits 1 on a failed check.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = resolve(process.argv[2] || join(root, 'build/default'));
const panelhost = join(build, 'panelhost');
const out = join(build, 'browser');
mkdirSync(out, { recursive: true });

const TEST_SECONDS = 240;            // the whole test, server included, stops by this
const SERVER_FRAMES = 18 * 300;      // the server stops by itself after five minutes of frames
const CHANNEL_TOLERANCE = 48;        // as the render test: per channel, antialiased text edges
const ALLOWED_FRACTION = 0.004;      // of all pixels
const PAGES_AT_ONCE = 8;

let failures = 0;
const results = {};
const check = (ok, what) => {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
};

let server = null, browser = null;
const watchdog = setTimeout(() => {
  console.log('FAIL the browser test did not end within ' + TEST_SECONDS + ' s');
  if (server) server.kill('SIGKILL');
  process.exit(1);
}, TEST_SECONDS * 1000);

function startServer() {
  return new Promise((resolveStart, reject) => {
    server = spawn(panelhost, ['serve', '--port', '0', '--bind', '127.0.0.1', '--allow-poke', '--frames', String(SERVER_FRAMES)],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /live cockpit at (http:\/\/127\.0\.0\.1:\d+)\//.exec(text);
      if (m) resolveStart(m[1]);
    });
    server.on('exit', (code) => reject(new Error('panelhost serve ended early (' + code + '): ' + text)));
    server.stdoutText = () => text;
  });
}

async function until(page, fn, arg, seconds = 20) {
  await page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 50 });
}

const gaugeIndex = (page, name) => page.evaluate((n) => cockpit.gauges.findIndex((g) => g.info.name === n), name);
const drawOf = (page, index) => page.evaluate((i) => JSON.stringify(cockpit.gauges[i].draw), index);

// The page's point for a window pixel of the canvas that shows window `w`.
async function pagePoint(page, w, x, y) {
  return page.evaluate(([w, x, y]) => {
    const c = document.querySelector('canvas.window[data-window="' + w + '"]');
    const r = c.getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
  }, [w, x, y]);
}

async function clickWindow(page, w, x, y) {
  const [px, py] = await pagePoint(page, w, x, y);
  await page.mouse.click(px, py);
}

async function openPage(path) {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  page.on('pageerror', (e) => check(false, 'no error in the page: ' + e.message));
  await page.goto(base + path);
  await until(page, () => window.cockpit && cockpit.hello !== null);
  return page;
}

const base = await startServer();
console.log('panelhost serve at ' + base);
browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run'],
});

try {
  const panel = await openPage('/panel');

  // toggle_lights opens window 4 (the lights panel) in every page.
  const main = await panel.evaluate(() => cockpit.windows.findIndex((w) => w.ident === 'MAIN_PANEL'));
  const lightsWindow = await panel.evaluate(() => cockpit.windows.findIndex((w) => w.ident === '4'));
  const toggle = await panel.evaluate((n) => cockpit.gauges.find((g) => g.info.name === n).info.rect, 'toggle_lights');
  await clickWindow(panel, main, toggle[0] + 9, toggle[1] + 9);
  await until(panel, (w) => cockpit.windows[w].open, lightsWindow);
  check(true, 'clicking toggle_lights opens window 4');

  // The lights panel as the page paints it and as panelhost's snapshot draws it.
  const lights = await openPage('/window/4');
  await until(lights, (w) => cockpit.windows[w].open, lightsWindow);
  await lights.evaluate(() => { document.getElementById('smooth').click(); });
  await lights.waitForTimeout(1500);   // bitmaps and fonts arrive
  const snapshotDir = join(out, 'snapshot');
  execFileSync(panelhost, ['run', '--panel', join(root, 'assets/panel/panel.cfg'), '--frames', '40', '--event', 'KEY_PANEL_4@0',
    '--snapshot', snapshotDir], { stdio: 'ignore' });
  const reference = 'data:image/png;base64,' + readFileSync(join(snapshotDir, '4.png')).toString('base64');
  const compared = await lights.evaluate(async ([w, url, tolerance]) => {
    const c = document.querySelector('canvas.window[data-window="' + w + '"]');
    const img = new Image();
    img.src = url;
    await img.decode();
    if (img.width !== c.width || img.height !== c.height) return { size: [img.width, img.height, c.width, c.height] };
    const ref = document.createElement('canvas');
    ref.width = img.width;
    ref.height = img.height;
    ref.getContext('2d').drawImage(img, 0, 0);
    const a = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const b = ref.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let differing = 0;
    for (let i = 0; i < a.length; i += 4)
      for (let k = 0; k < 4; k++) if (Math.abs(a[i + k] - b[i + k]) > tolerance) { differing++; break; }
    return { differing, pixels: a.length / 4 };
  }, [lightsWindow, reference, CHANNEL_TOLERANCE]);
  results.canvas_vs_snapshot = compared;
  check(compared.differing !== undefined && compared.differing <= ALLOWED_FRACTION * compared.pixels,
    'the page paints window 4 as the snapshot draws it (' + JSON.stringify(compared) + ')');

  // The APU switch: up twice to START; the status text comes up with the APU's speed,
  // and the switch's sound reaches the page.
  const lightsGauge = await gaugeIndex(lights, 'lights');
  const texts = () => lights.evaluate((i) => cockpit.gauges[i].draw.filter((d) => d.t === 2).map((d) => d.s).join('|'), lightsGauge);
  const textBefore = await texts();
  const soundsBefore = await lights.evaluate(() => cockpit.soundEvents.length);
  await lights.evaluate(() => { cockpit.pressedAt = 0; });
  await clickWindow(lights, lightsWindow, 430, 40);
  const pressed = await lights.evaluate(() => cockpit.pressedAt);
  await until(lights, ([i, t]) => cockpit.paintedAt[i] > t, [lightsGauge, pressed]);
  results.click_to_picture_ms = await lights.evaluate(([i, t]) => cockpit.paintedAt[i] - t, [lightsGauge, pressed]);
  // The aim is a frame and 10 ms; the check allows three frames, for a loaded machine.
  check(results.click_to_picture_ms <= 3 * 1000 / 18,
    'click to picture in ' + results.click_to_picture_ms.toFixed(1) + ' ms (aim: ' + (1000 / 18 + 10).toFixed(1) + ' ms)');
  await lights.waitForTimeout(300);
  await clickWindow(lights, lightsWindow, 430, 40);
  await until(lights, ([i, before]) => cockpit.gauges[i].draw.filter((d) => d.t === 2).map((d) => d.s).join('|') !== before,
    [lightsGauge, textBefore], 60);
  check(true, 'the APU switch changes the status text (' + JSON.stringify(textBefore) + ' -> ' + JSON.stringify(await texts()) + ')');
  const start = await lights.evaluate((n) => cockpit.soundEvents.slice(n).find((s) => s.event === 'start'), soundsBefore);
  check(start !== undefined && !!start.url, 'a sound start reaches the page: ' + JSON.stringify(start));
  if (start && start.url) {
    const status = await lights.evaluate(async (u) => (await fetch(u)).status, start.url);
    check(status === 200, 'its WAV file is served (' + status + ')');
  }

  // A throttle lever dragged up: the lever moves, and with engine 1 running so does its N1.
  const throttles = await openPage('/window/3');
  const quadrant = await throttles.evaluate(() => cockpit.windows.findIndex((w) => w.ident === '3'));
  await throttles.evaluate((w) => {
    const send = (m) => cockpit.socket.send(JSON.stringify(m));
    send({ kind: 'window', window: w, open: true });
    send({ kind: 'poke', variable: 'ENGINE1_FUEL_VALVE', value: 1 });
    send({ kind: 'poke', variable: 'ENG1_RUNNING', value: 1 });
  }, quadrant);
  await until(throttles, (w) => cockpit.windows[w].open, quadrant);
  await throttles.waitForTimeout(4000);   // the engine settles at idle
  const lever = await gaugeIndex(throttles, 'throttles');
  const n1 = await gaugeIndex(throttles, 'n1_1');
  const leverBefore = await drawOf(throttles, lever), n1Before = await drawOf(throttles, n1);
  const [fromX, fromY] = await pagePoint(throttles, quadrant, 180, 380);
  const [, toY] = await pagePoint(throttles, quadrant, 180, 120);
  await throttles.mouse.move(fromX, fromY);
  await throttles.mouse.down();
  for (let i = 1; i <= 20; i++) {
    await throttles.mouse.move(fromX, fromY + (toY - fromY) * i / 20);
    await throttles.waitForTimeout(30);
  }
  await throttles.mouse.up();
  await until(throttles, ([i, before]) => JSON.stringify(cockpit.gauges[i].draw) !== before, [lever, leverBefore], 10);
  check(true, 'dragging the thrust lever moves it');
  await until(throttles, ([i, before]) => JSON.stringify(cockpit.gauges[i].draw) !== before, [n1, n1Before], 30);
  check(true, 'and N1 follows');

  // A malformed message closes only the page that sent it.
  const bad = await openPage('/window/4');
  await bad.evaluate(() => cockpit.socket.send('{"kind":"press",'));
  await until(bad, () => cockpit.closed !== null, null, 10);
  const closed = await bad.evaluate(() => cockpit.closed);
  check(closed.reason === 'bad JSON' && closed.code === 1008, 'a malformed message closes its page: ' + JSON.stringify(closed));
  const frameNow = await lights.evaluate(() => cockpit.frame);
  await until(lights, (f) => cockpit.frame > f + 5 && cockpit.closed === null, frameNow, 10);
  check(true, 'the other pages carry on');

  // The screenshot for the README: the panel with the lights panel and the quadrant open.
  await panel.waitForTimeout(500);
  await panel.screenshot({ path: join(out, 'live-cockpit.png') });

  // Eight pages at once for ten seconds: no frame message lost.
  for (const p of [bad, throttles]) await p.close();
  const many = [];
  for (let i = 0; i < PAGES_AT_ONCE; i++) many.push(await openPage('/panel'));
  await many[0].waitForTimeout(10000);
  const counts = await Promise.all(many.map((p) => p.evaluate(() => [cockpit.framesReceived, cockpit.missedFrames])));
  results.pages_at_once = { pages: PAGES_AT_ONCE, frames_received: counts.map((c) => c[0]), missed: counts.map((c) => c[1]) };
  check(counts.every((c) => c[1] === 0 && c[0] >= 150), PAGES_AT_ONCE + ' pages at once, frames received ' +
    JSON.stringify(results.pages_at_once.frames_received) + ', missed ' + JSON.stringify(results.pages_at_once.missed));
} catch (e) {
  check(false, 'the browser test ran to its end: ' + e.message);
} finally {
  await browser.close();
  const ended = new Promise((r) => server.once('exit', r));
  server.kill('SIGINT');
  await ended;
  const summary = /ran (\d+) frames live.*?(\d+) bytes a frame.*?([\d.]+) us a frame/.exec(server.stdoutText());
  if (summary) results.server = { frames: +summary[1], bytes_per_frame: +summary[2], message_us_per_frame: +summary[3] };
  writeFileSync(join(out, 'results.json'), JSON.stringify(results, null, 2) + '\n');
  clearTimeout(watchdog);
}
console.log(failures ? failures + ' checks failed' : 'browser test passed');
process.exit(failures ? 1 : 0);
