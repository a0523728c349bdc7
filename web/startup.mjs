// The start-up of the web build on three emulated phones, each a first visit in a fresh browser
// profile: when the module is ready, the first frame, and the start menu waiting for its tap; then the
// tall phone again over a 12 Mbit/s link with 150 ms round trips (the browser's network emulation).
//   node web/startup.mjs [build/web]
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const site = path.resolve(process.argv[2] || 'build/web');
const phones = [
  { name: 'tall phone 390 x 844 @3', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: 'phone 412 x 915 @2.625', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
  { name: 'small phone 360 x 640 @2', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { name: 'tall phone over 12 Mbit/s, 150 ms round trips', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    network: { offline: false, latency: 150, downloadThroughput: 12e6 / 8, uploadThroughput: 12e6 / 8 } },
];
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
// Bytes before the start menu: the bodies the server began to send until then (compressed as sent),
// but the bundles the page asks for once it shows.
let sent = [];
const server = await serve(site, 0, { sent: (file, bytes) => sent.push({ file, bytes }) });
const browser = await chromium.launch({ executablePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', headless: true, args });
try {
  for (const { network, ...phone } of phones) {
    const context = await browser.newContext({ ...phone, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    if (network) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', network);
    }
    sent = [];
    let before = null;
    const count = () => sent.filter((r) => !/\/(after|levels|glyphs)\.pack$/.test(r.file)).reduce((a, r) => a + r.bytes, 0);
    page.on('console', (m) => { if (before === null && /Ready to play$/.test(m.text())) before = count(); });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => performance.getEntriesByName('tf-ready').length > 0, null, { timeout: 180000 });
    const t = await page.evaluate(() => {
      const mark = (n) => Math.round(performance.getEntriesByName(n)[0]?.startTime ?? NaN);
      return { ready: mark('tf-main'), frame: mark('tf-first-frame'), menu: mark('tf-ready'),
               canvas: `${canvas.width}x${canvas.height}` };
    });
    console.log(`startup: ${phone.name}: module ready ${t.ready} ms, first frame ${t.frame} ms, start menu ${t.menu} ms ` +
                `(drawn ${t.canvas}; ${Math.round((before ?? count()) / 1024)} KiB sent before it)`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
