// The web build in an emulated phone (390 x 844 at pixel ratio 3, touch): Playwright's core drives
// Debian's chromium. Run by scripts/web-test.sh after scripts/web.sh has built build/web. The tests run
// in order on one page, as one player would: a first visit (what it downloads, the one loading screen),
// the start menu, a tap the moment it shows, a drag, the phone turned, a won level with the saves
// database deleted mid-level and a reload, the graphics lost and restored mid-level, an offline second
// visit, and the language from ?lang= and from the browser.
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
// Where level 1's 2 x 2 puzzle lies on this screen, in CSS pixels: the full width, under the scenery.
// The puzzle's place, in CSS pixels from the top, read from the layout the game logs (screen pixels from
// the bottom left); level 1's picture is 2 x 2.
const puzzle = { top: 0, rowHeight: 0 };
function readPuzzleLayout() {
  const line = [...lines].reverse().find((l) => /\[Layout\] screen/.test(l));
  assert.ok(line, 'the game logged no layout');
  const [, , h, , y, , size] = line.match(/screen (\d+)x(\d+), puzzle ([\d.]+),([\d.]+) ([\d.]+)x([\d.]+)/).map(Number);
  const ratio = phone.deviceScaleFactor;
  puzzle.top = (h - (y + size)) / ratio;
  puzzle.rowHeight = size / 2 / ratio;
}

let server, browser, context, page, cdp, url;
const chromiumArgs = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const problems = [];  // console errors, uncaught exceptions and failed requests, over every test
const lines = [];     // everything the page printed, over every test

async function open() {
  page = await context.newPage();
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push('uncaught: ' + e.message));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`); });
  cdp = await context.newCDPSession(page);
  // Bytes on the wire, by request, from the page's network log (the service worker fetches nothing ahead).
  await cdp.send('Network.enable');
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, { url: e.response.url, encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '', fromCache: e.response.fromDiskCache || e.response.fromServiceWorker }));
  cdp.on('Network.loadingFinished', (e) => {
    const r = urls.get(e.requestId);
    if (r && /^https?:/.test(r.url)) wire.push({ ...r, bytes: e.encodedDataLength, at: Date.now() });
  });
}
const wire = [];    // every response finished: url, content encoding, bytes on the wire, when
const served = [];  // every file the server sent (the service worker's fetches too): path, bytes, when

// The first line matching pattern printed after line number `after`.
async function waitForLine(pattern, { after = 0, timeout = 60000 } = {}) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const hit = lines.slice(after).find((l) => pattern.test(l));
    if (hit) return hit;
    await page.waitForTimeout(50);
  }
  assert.fail(`no log line matching ${pattern} in ${timeout} ms; the page printed:\n${lines.slice(-30).join('\n')}`);
}

// Opens the page (query: the game options it passes on) and waits for the start menu.
async function loadToStartMenu(query = '') {
  await page.goto(url + query);
  // The page marks the game's "Ready to play": a mark of this document, never of the page before it.
  await page.waitForFunction(() => performance.getEntriesByName('tf-ready').length > 0, null, { timeout: 120000 });
}

const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
  { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });

async function tap(x, y) {
  await touch('touchStart', x, y);
  await page.waitForTimeout(60);
  await touch('touchEnd');
}

// A finger put down, moved in small steps (a few per frame) and lifted.
async function drag(x, y, dx, dy, steps = 12) {
  await touch('touchStart', x, y);
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(20);
    await touch('touchMove', x + (dx * i) / steps, y + (dy * i) / steps);
  }
  await page.waitForTimeout(50);
  await touch('touchEnd');
}

const waitFrames = async (n) => {
  const start = await page.evaluate(() => window.tfStats.frames);
  await page.waitForFunction((m) => window.tfStats.frames > m, start + n, { timeout: 60000 });
};

// The share of pixels that differ clearly between two PNG screenshots of the same size.
function changedShare(a, b) {
  return page.evaluate(async ([a, b]) => {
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
  }, [a.toString('base64'), b.toString('base64')]);
}

// The mean brightness (0-255) of a screenshot.
function meanBrightness(shot) {
  return page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/jpeg;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const p = g.getImageData(0, 0, img.width, img.height).data;
    let sum = 0;
    for (let i = 0; i < p.length; i += 4) sum += p[i] + p[i + 1] + p[i + 2];
    return sum / (3 * p.length / 4);
  }, shot.toString('base64'));
}

// The player save as the game's file system holds it now, once every write has reached IndexedDB.
async function flushedPlayerSave() {
  await page.waitForFunction(() => !window.tfFlushing(), null, { timeout: 30000 });
  return page.evaluate(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('/data/player.save')); } catch { return null; }
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}: run scripts/web.sh`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(site, 0, { sent: (p, bytes, encoding) => served.push({ path: p, bytes, encoding, at: Date.now() }) });
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', headless: true, args: chromiumArgs });
  context = await browser.newContext(phone);
  await open();
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('a first visit downloads the start compressed, once, and shows one loading screen until the start menu', async (t) => {
  const start = Date.now();
  await page.goto(url);
  // The screen sampled as it loads, a few times a second: never a black frame between page and game.
  const darkest = [];
  while (!(await page.evaluate(() => performance.getEntriesByName('tf-ready').length > 0))) {
    assert.ok(Date.now() - start < 120000, 'no start menu in 120 s');
    const shot = await page.screenshot({ scale: 'css', type: 'jpeg', quality: 60 });
    darkest.push(await meanBrightness(shot));
  }
  const readyAt = Date.now();
  await page.waitForTimeout(450);  // the loading screen fades out over the start menu
  darkest.push(await meanBrightness(await page.screenshot({ scale: 'css', type: 'jpeg', quality: 60 })));
  assert.ok(Math.min(...darkest) > 30, `a black frame on the way in: mean brightness ${darkest.map((d) => d.toFixed(0))}`);

  const shown = await page.evaluate(() => ({
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
    loading: getComputedStyle(document.getElementById('loading')).opacity,
    message: getComputedStyle(document.getElementById('message')).display,
    scrollable: document.scrollingElement.scrollHeight > innerHeight,
  }));
  // Drawn at 2 pixels per CSS pixel, not the phone's 3.
  assert.deepEqual(shown, { canvas: [780, 1688], loading: '0', message: 'none', scrollable: false });
  await page.screenshot({ path: path.join(shots, 'start-menu.png') });

  const before = wire.filter((w) => w.at <= readyAt);
  for (const big of ['tileforge.wasm', 'tileforge.js', 'start.pack'])
    assert.equal(before.find((w) => w.url.endsWith('/' + big))?.encoding, 'br', `${big} not sent with Brotli`);
  assert.ok(!before.some((w) => /dev\.pack$/.test(w.url)), 'the galleries were downloaded without ?scene=');
  // The later pictures and levels come once the start menu shows; then nothing is downloaded twice. The sizes are
  // the bodies the server sent, the service worker's fetches included.
  await page.waitForFunction(() => window.tfBundles.levels > 0, null, { timeout: 60000 });
  await page.waitForTimeout(500);
  // Before the start menu: what was sent by the time the test saw it, but the bundles meant for after
  // it (asked for the moment it shows, perhaps a little before the test looked).
  const sent = served.filter((r) => r.at >= start)
    .map((r) => ({ ...r, before: r.at <= readyAt && !/\/(levels|after)\.pack$/.test(r.path) }));
  const kib = (list) => list.reduce((a, r) => a + r.bytes, 0) / 1024;
  const twice = sent.map((r) => r.path).filter((p, i, all) => all.indexOf(p) !== i);
  assert.deepEqual(twice, [], 'downloaded more than once');
  // The page asks for the later pictures and levels only once the start menu is there.
  for (const later of ['after.pack', 'levels.pack']) {
    const asked = await page.evaluate((name) => {
      const r = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + name));
      return r ? r.startTime - performance.getEntriesByName('tf-ready')[0].startTime : null;
    }, later);
    assert.ok(asked !== null && asked >= 0, `${later} was asked for ${asked} ms after the start menu`);
  }
  const beforeKib = kib(sent.filter((r) => r.before)), allKib = kib(sent);
  assert.ok(allKib <= 4096, `${allKib.toFixed(0)} KiB for the whole game`);
  // The pictures the start menu does not show and the later levels come after it: what comes before
  // is the module and the start.
  assert.ok(beforeKib <= 1536, `${beforeKib.toFixed(0)} KiB before the start menu`);

  const timing = await page.evaluate(() => {
    const mark = (n) => performance.getEntriesByName(n)[0]?.startTime ?? NaN;
    return { moduleReadyMs: Math.round(mark('tf-main')), firstFrameMs: Math.round(mark('tf-first-frame')),
             startMenuMs: Math.round(mark('tf-ready')) };
  });
  t.diagnostic(`first visit: ${beforeKib.toFixed(0)} KiB on the wire before the start menu, ${allKib.toFixed(0)} KiB in all; ` +
               JSON.stringify(timing));
});

test('the start menu takes a tap the moment it appears', async () => {
  for (let i = 0; i < 2; i++) {
    const from = lines.length;
    await page.goto(url);
    await waitForLine(/Ready to play$/, { after: from, timeout: 120000 });
    await tap(195, 600);
    await waitForLine(/Start playing$/, { after: from });
    // The character sets off: the run reaches the first fight, where the puzzle comes.
    await waitForLine(/Enable puzzle/, { after: from, timeout: 30000 });
  }
  // A fixed seed for the level and the drag that follow: a fresh launch deals a new scramble, and how
  // much of the dragged row changes depends on the pictures it holds.
  await loadToStartMenu('?seed=1');
  await waitFrames(20);
});

test('a tap starts the level and its puzzle', async () => {
  const from = lines.length;
  await tap(195, 600);
  await waitForLine(/Start playing$/, { after: from });
  await waitForLine(/Enable puzzle/, { after: from });
  await waitFrames(30);
  await page.evaluate(() => { window.tfStats.recent.length = 0; });  // level 1's frames from here on
  await page.screenshot({ path: path.join(shots, 'level-1.png') });
});

test('a touch drag moves a row of the puzzle', async (t) => {
  readPuzzleLayout();
  const row = { x: 0, y: puzzle.top, width: 390, height: puzzle.rowHeight };
  const before = await page.screenshot({ clip: row });
  const from = lines.length;
  // The top row, dragged right by a little more than one tile.
  await drag(60, puzzle.top + puzzle.rowHeight / 2, 216, 0);
  const line = await waitForLine(/\[TilePuzzle\] dragged \d+ tiles/, { after: from });
  assert.match(line, /dragged [1-9]\d* tiles sideways/);
  await waitFrames(40);  // the tiles snap into their new cells
  const afterShot = await page.screenshot({ clip: row });
  await page.screenshot({ path: path.join(shots, 'dragged.png') });
  const changed = await changedShare(before, afterShot);
  // The row's two tiles swapped places: much of the row looks different; the tutorial's hand is far less.
  assert.ok(changed > 0.15, `only ${(changed * 100).toFixed(1)}% of the dragged row changed`);

  // The game's CPU per frame on level 1, for the report.
  const frames = await page.evaluate(() => {
    const s = [...window.tfStats.recent].sort((a, b) => a - b);
    return { frames: s.length, medianMs: +s[s.length >> 1].toFixed(2), p95Ms: +s[Math.floor(s.length * 0.95)].toFixed(2) };
  });
  t.diagnostic('level 1 CPU per frame ' + JSON.stringify(frames));
});

test('turned to landscape the game waits behind a prompt, and plays on upright; Escape quits nothing', async () => {
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForSelector('#turn', { state: 'visible' });
  assert.equal(await page.textContent('#turn'), 'Turn your phone upright to play');
  const paused = await page.evaluate(() => window.tfStats.frames);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.tfStats.frames), paused, 'the game ran on in landscape');
  await page.setViewportSize(phone.viewport);
  await page.waitForSelector('#turn', { state: 'hidden' });
  await waitFrames(10);
  await page.keyboard.press('Escape');
  await waitFrames(30);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('message')).display), 'none');
});

test('a won level is still won after a reload, though the saves database was deleted mid-level', async () => {
  // The puzzle bot plays (through the same touch path as a finger) until level 1 is won.
  await loadToStartMenu('?autoplay&seed=1');
  await waitForLine(/Enable puzzle/, { timeout: 60000 });
  const deleted = await page.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.deleteDatabase('/data');
    r.onsuccess = () => resolve('deleted');
    r.onerror = () => resolve('failed');
    r.onblocked = () => setTimeout(() => resolve('blocked'), 3000);
  }));
  assert.equal(deleted, 'deleted');
  await page.waitForFunction(() => {
    try {
      return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/player.save'))).level >= 1;
    } catch { return false; }
  }, null, { timeout: 180000, polling: 250 });
  const saved = await flushedPlayerSave();
  const level = JSON.parse(saved).level;

  await loadToStartMenu();
  const restored = await page.evaluate(() => window.tfRestored['player.save']);
  assert.equal(Buffer.from(restored, 'base64').toString(), saved, 'IndexedDB gave back the last save written');
  await page.screenshot({ path: path.join(shots, 'start-menu-after-win.png') });
  // The game plays on from the saved level: its analytics report that level at the first tap.
  const from = lines.length;
  await tap(195, 600);
  await waitForLine(/Start playing$/, { after: from });
  const started = await waitForLine(/"progression_started", "fields": \{"level": "\d+"\}/, { after: from });
  assert.match(started, new RegExp(`"level": "${level}"`));
});

test('graphics lost and given back mid-level: the level plays on and a drag moves a row', async () => {
  // Seeded: the level the earlier tests left is dealt the same scramble every run.
  await loadToStartMenu('?seed=1');
  const from = lines.length;
  await tap(195, 600);
  await waitForLine(/Enable puzzle/, { after: from, timeout: 30000 });
  readPuzzleLayout();
  await page.evaluate(() => new Promise((resolve) => {
    const lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    lose.loseContext();
    setTimeout(() => { lose.restoreContext(); resolve(); }, 300);
  }));
  await waitForLine(/the graphics context is back/, { after: from });
  await waitFrames(30);
  const row = { x: 0, y: puzzle.top, width: 390, height: puzzle.rowHeight };
  const before = await page.screenshot({ clip: row });
  const dragFrom = lines.length;
  await drag(60, puzzle.top + puzzle.rowHeight / 2, 216, 0);
  await waitForLine(/\[TilePuzzle\] dragged [1-9]\d* tiles/, { after: dragFrom });
  await waitFrames(40);
  const changed = await changedShare(before, await page.screenshot({ clip: row }));
  // Drawn again after the restore: the row's tiles swapped places (a later level's picture may repeat
  // more of its colours across the row than level 1's).
  assert.ok(changed > 0.15, `only ${(changed * 100).toFixed(1)}% of the dragged row changed after the restore`);
  assert.ok(!lines.slice(from).some((l) => /Ready to play$/.test(l)), 'the level started again');
  await page.screenshot({ path: path.join(shots, 'after-context-restore.png') });
});

test('the manifest makes an installable portrait app with its icons', async () => {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const i of m.icons) {
      const img = await createImageBitmap(await (await fetch(new URL(i.src, link.href))).blob());
      icons.push(`${i.sizes} ${img.width}x${img.height} ${i.purpose}`);
    }
    return { name: m.name, display: m.display, orientation: m.orientation, start: m.start_url, theme: m.theme_color, icons };
  });
  assert.deepEqual(manifest, { name: 'Tileforge', display: 'standalone', orientation: 'portrait', start: './', theme: '#1e2a3a',
                               icons: ['192x192 192x192 any', '512x512 512x512 any', '512x512 512x512 maskable'] });
});

test('a second visit starts with the network off, from the service worker', async () => {
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller);
  await context.setOffline(true);
  try {
    await loadToStartMenu();  // the manifest's start_url, ./
    // Every level is there offline too.
    await page.waitForFunction(() => window.tfBundles.levels > 0, null, { timeout: 60000 });
  } finally {
    await context.setOffline(false);
  }
});

test('?lang=de plays in German: the page\'s own texts and the game\'s', async () => {
  const from = lines.length;
  await loadToStartMenu('?lang=de');
  await waitForLine(/\[Strings\] Language: de$/, { after: from, timeout: 10000 });
  assert.equal(await page.getAttribute('html', 'lang'), 'de');
  assert.equal(await page.textContent('#loading .status'), 'Wird geladen...');
  assert.equal(await page.textContent('#turn [data-key]'), 'Halte dein Handy hochkant, um zu spielen');
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(shots, 'start-menu-de.png') });
});

test('without ?lang the browser\'s language is the game\'s', async () => {
  const japanese = await browser.newContext({ ...phone, locale: 'ja-JP' });
  try {
    const p = await japanese.newPage();
    const said = [];
    p.on('console', (m) => said.push(m.text()));
    await p.goto(url);
    await p.waitForFunction(() => performance.getEntriesByName('tf-ready').length > 0, null, { timeout: 120000 });
    assert.ok(said.some((l) => /\[Strings\] Language: ja$/.test(l)), said.slice(-20).join('\n'));
    assert.equal(await p.getAttribute('html', 'lang'), 'ja');
    assert.equal(await p.textContent('#loading .status'), '読み込み中...');
    await p.screenshot({ path: path.join(shots, 'start-menu-ja.png') });
  } finally {
    await japanese.close();
  }
});

test('without WebGL2 the page says so plainly and loads nothing more', async () => {
  const bare = await chromium.launch({ executablePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', headless: true,
                                       args: ['--disable-3d-apis', ...chromiumArgs] });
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
