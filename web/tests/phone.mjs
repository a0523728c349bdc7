// An emulated phone on the web build for the browser tests: the static server on a free port, Debian's
// chromium through Playwright's core, one page whose console lines are kept, touches through the
// DevTools protocol (real touch events, as a finger makes them).
//   const phone = await Phone.open({ width: 390, height: 844, ratio: 3 });
//   await phone.goto('?seed=1');  await phone.waitForLine(/Ready to play$/);  await phone.tap(195, 600);
//   await phone.close();
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const site = process.env.TF_WEB_DIR || path.join(root, 'build/web');
export const shots = process.env.TF_WEB_SHOTS || path.join(root, 'build/web-test');

export class Phone {
  // `context`: more options for the browser context (serviceWorkers: 'block' keeps every request the page's own).
  static async open({ width = 390, height = 844, ratio = 3, context = {} } = {}) {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}: run scripts/web.sh`);
    fs.mkdirSync(shots, { recursive: true });
    const p = new Phone();
    p.server = await serve(site, 0);
    p.url = `http://127.0.0.1:${p.server.address().port}/`;
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    p.browser = await chromium.launch({ executablePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', headless: true, args });
    p.context = await p.browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
                                             ...context });
    p.page = await p.context.newPage();
    p.lines = [];
    p.problems = [];
    p.page.on('console', (m) => {
      p.lines.push(m.text());
      if (m.type() === 'error') p.problems.push(m.text());
    });
    p.page.on('pageerror', (e) => p.problems.push('uncaught: ' + e.message));
    p.cdp = await p.context.newCDPSession(p.page);
    return p;
  }

  async close() {
    await this.browser?.close();
    this.server?.close();
  }

  // Opens the page with the given query and waits for the start menu.
  async goto(query = '') {
    const from = this.lines.length;
    await this.page.goto(this.url + query);
    await this.waitForLine(/Ready to play$/, { after: from, timeout: 120000 });
    return from;
  }

  // The first line matching `pattern` printed after line number `after`.
  async waitForLine(pattern, { after = 0, timeout = 60000 } = {}) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const hit = this.lines.slice(after).find((l) => pattern.test(l));
      if (hit) return hit;
      await this.page.waitForTimeout(50);
    }
    assert.fail(`no log line matching ${pattern} in ${timeout} ms; the page printed:\n${this.lines.slice(-30).join('\n')}`);
  }

  touch(type, x, y) {
    return this.cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  }

  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd');
  }

  // Over `ms` milliseconds of the page's clock: the game's frames and the browser's animation frames,
  // counted side by side (their ratio holds however slow a loaded machine makes both).
  framesOver(ms) {
    return this.page.evaluate((ms) => new Promise((resolve) => {
      const from = window.tfStats.frames, start = performance.now();
      let animation = 0;
      const tick = () => {
        if (performance.now() - start >= ms) {
          resolve({ game: window.tfStats.frames - from, animation });
          return;
        }
        animation++;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }), ms);
  }
}
