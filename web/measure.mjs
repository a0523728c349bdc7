// Start-up and frame time of the web build in the emulated phone, for the record:
//   node web/measure.mjs [build/web] [--cpu N]     (N: CPU slow-down, 4 for a mid-range phone)
// Prints when the download ends, when the module is ready (compiled, content unpacked, saves read),
// when the game draws its first frame and when its start menu waits, then taps and prints the game's
// CPU per frame over 10 s of level 1 (median, p95).
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
const opt = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const site = path.resolve(args.find((a, i) => !a.startsWith('--') && !(args[i - 1] || '').startsWith('--')) || 'build/web');
const cpu = Number(opt('--cpu', '1'));

const server = await serve(site, 0);
const browser = await chromium.launch({ executablePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', headless: true });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
// No network slow-down here (web/startup.mjs and the tests measure the first visit); the figures are
// the CPU's.
if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });

async function visit(label) {
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => performance.getEntriesByName('tf-ready').length > 0, null, { timeout: 180000 });
  const start = await page.evaluate(() => {
    const mark = (n) => performance.getEntriesByName(n)[0]?.startTime ?? NaN;
    const res = performance.getEntriesByType('resource').filter((r) => /(tileforge\.(js|wasm)|\.pack)$/.test(r.name));
    return { downloaded: Math.max(...res.map((r) => r.responseEnd)), ready: mark('tf-main'), firstFrame: mark('tf-first-frame'),
             startMenu: mark('tf-ready') };
  });
  console.log(`${label}: downloaded ${start.downloaded.toFixed(0)} ms, module ready ${start.ready.toFixed(0)} ms ` +
    `(compile and unpack ${(start.ready - start.downloaded).toFixed(0)} ms), first frame ${start.firstFrame.toFixed(0)} ms` +
    `, start menu ${start.startMenu.toFixed(0)} ms (the game's own start ${(start.startMenu - start.ready).toFixed(0)} ms)`);
}

await visit('first visit');
await page.touchscreen.tap(195, 600);
await page.waitForTimeout(2000);
await page.evaluate(() => { window.tfStats.recent.length = 0; });
await page.waitForTimeout(10000);
const frames = await page.evaluate(() => {
  const s = [...window.tfStats.recent].sort((a, b) => a - b);
  return { n: window.tfStats.frames, k: s.length, median: s[Math.floor(s.length / 2)], p95: s[Math.floor(s.length * 0.95)] };
});
console.log(`frames: ${frames.n} drawn; the game's CPU per frame on level 1 over ${frames.k}: median ${frames.median.toFixed(2)} ms, p95 ${frames.p95.toFixed(2)} ms`);
await visit('second visit (service worker)');
await browser.close();
server.close();
