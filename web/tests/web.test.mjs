// The web build in an emulated phone (390 x 844 at pixel ratio 3, touch): Playwright's core drives
// Debian's chromium. Run by scripts/web-test.sh after scripts/web.sh has built build/web.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = process.env.TF_WEB_DIR || path.join(root, 'build/web');
const shots = process.env.TF_WEB_SHOTS || path.join(root, 'build/web-test');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server, browser, context, page, url;
const problems = [];  // console errors and uncaught exceptions, over every test
const lines = [];     // everything the page printed

async function open() {
  page = await context.newPage();
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push('uncaught: ' + e.message));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`); });
}

async function waitForLine(pattern, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const hit = lines.find((l) => pattern.test(l));
    if (hit) return hit;
    await page.waitForTimeout(50);
  }
  assert.fail(`no log line matching ${pattern} in ${timeout} ms; the page printed:\n${lines.slice(-30).join('\n')}`);
}

// Frames the game has run; the puzzle sandbox is playable once it has drawn some.
const frames = () => page.evaluate(() => (window.tfStats ? window.tfStats.frames : 0));

async function loadGame() {
  lines.length = 0;
  await page.goto(url);
  await page.waitForFunction(() => window.tfStats && window.tfStats.frames > 30, null, { timeout: 60000 });
  await waitForLine(/Enable puzzle/);
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}: run scripts/web.sh`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(site, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', headless: true });
  context = await browser.newContext(phone);
  await open();
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the page loads and the puzzle sandbox appears, drawn at the phone\'s pixel ratio', async (t) => {
  await loadGame();
  const shown = await page.evaluate(() => ({
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    loading: getComputedStyle(document.getElementById('loading')).display,
    message: getComputedStyle(document.getElementById('message')).display,
    scrollable: document.scrollingElement.scrollHeight > innerHeight,
  }));
  assert.deepEqual(shown, { canvas: [1170, 2532], loading: 'none', message: 'none', scrollable: false });
  assert.ok(lines.some((l) => /Renderer: .*1170 x 2532/.test(l)), 'the renderer reports the full-resolution drawable');
  await page.screenshot({ path: path.join(shots, 'sandbox.png') });

  // Start-up split and frame time, for the report.
  const timing = await page.evaluate(() => {
    const mark = (n) => performance.getEntriesByName(n)[0]?.startTime ?? NaN;
    const res = performance.getEntriesByType('resource');
    const end = (suffix) => res.filter((r) => r.name.endsWith(suffix)).map((r) => r.responseEnd)[0] ?? NaN;
    const s = window.tfStats;
    const sorted = [...s.recent].sort((a, b) => a - b);
    return {
      downloadedMs: Math.round(Math.max(end('tileforge.wasm'), end('tileforge.data'), end('tileforge.js'))),
      runtimeMs: Math.round(mark('tf-main')),
      firstFrameMs: Math.round(mark('tf-first-frame')),
      frameMedianMs: +sorted[Math.floor(sorted.length / 2)].toFixed(2),
      frameP95Ms: +sorted[Math.floor(sorted.length * 0.95)].toFixed(2),
    };
  });
  t.diagnostic(JSON.stringify(timing));
});

test('a touch drag moves a line of tiles', async () => {
  const before = await page.screenshot();
  // Down on the top-left tile, then straight down across the seam in small steps, one per frame or so.
  const cdp = await context.newCDPSession(page);
  const at = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(97, 300) });
  for (let i = 1; i <= 12; i++) {
    await page.waitForTimeout(20);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(97, 300 + i * 18) });
  }
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const line = await waitForLine(/\[TilePuzzle\] dragged \d+ tiles up or down/);
  assert.match(line, /dragged [1-9]\d* tiles/);
  // Let the tiles snap into their new cells, then compare the picture.
  const start = await frames();
  await page.waitForFunction((n) => window.tfStats.frames > n + 40, start);
  const afterShot = await page.screenshot({ path: path.join(shots, 'dragged.png') });
  assert.notDeepEqual(afterShot, before, 'the screen changed after the drag');
  const changed = await page.evaluate(async ([a, b]) => {
    const pixels = async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let differ = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 48) differ++;
    return differ / (p.length / 4);
  }, [before.toString('base64'), afterShot.toString('base64')]);
  // A moved line of a 2 x 2 puzzle is a quarter of the screen or more; idle effects are far less.
  assert.ok(changed > 0.1, `only ${(changed * 100).toFixed(1)}% of the screen changed`);
});

test('a reload keeps the saves the game wrote', async () => {
  await page.waitForFunction(() => !window.tfFlushing());
  const saved = await page.evaluate(() => {
    const out = {};
    for (const name of Module.FS.readdir('/data')) {
      if (name === '.' || name === '..') continue;
      const bytes = Module.FS.readFile('/data/' + name);
      let text = '';
      for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      out[name] = btoa(text);
    }
    return out;
  });
  assert.ok(saved['player.save'], `the game wrote its player save (the folder holds ${Object.keys(saved)})`);
  await page.reload();
  await page.waitForFunction(() => window.tfRestored && window.tfStats && window.tfStats.frames > 10, null, { timeout: 60000 });
  // What IndexedDB gave back before the game ran is exactly what the first visit last wrote.
  const restored = await page.evaluate(() => window.tfRestored);
  assert.deepEqual(restored, saved);
});

test('a second visit starts with the network off, from the service worker', async () => {
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller);
  await context.setOffline(true);
  try {
    await loadGame();
  } finally {
    await context.setOffline(false);
  }
});

test('without WebGL2 the page says so plainly and loads nothing more', async () => {
  const bare = await chromium.launch({ executablePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', headless: true,
                                       args: ['--disable-3d-apis'] });
  try {
    const p = await (await bare.newContext(phone)).newPage();
    const asked = [];
    p.on('request', (r) => asked.push(path.basename(new URL(r.url()).pathname)));
    await p.goto(url);
    await p.waitForSelector('#message', { state: 'visible' });
    assert.match(await p.textContent('#message'), /needs WebGL2/);
    assert.ok(!asked.includes('tileforge.wasm') && !asked.includes('tileforge.js'), `fetched ${asked}`);
  } finally {
    await bare.close();
  }
});

test('no console error and no uncaught exception on any page', () => {
  assert.deepEqual(problems, []);
});
