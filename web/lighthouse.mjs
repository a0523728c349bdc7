// An outside audit of the web build: Lighthouse with its default mobile emulation against Debian's
// chromium, served compressed as a phone would get it. Prints the category scores and the figures
// behind performance.
//   node web/lighthouse.mjs [build/web]
import path from 'node:path';
import fs from 'node:fs';
import os from 'node:os';
import { launch } from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { serve } from './serve.mjs';

const site = path.resolve(process.argv[2] || 'build/web');
const server = await serve(site, 0);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tf-lighthouse-'));
const flags = ['--headless=new', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const chrome = await launch({ chromePath: process.env.TF_CHROMIUM || '/usr/bin/chromium', chromeFlags: flags });
try {
  const result = await lighthouse(`http://127.0.0.1:${server.address().port}/`, { port: chrome.port, output: 'json', logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices'] });
  const { categories, audits } = result.lhr;
  const score = (c) => Math.round(categories[c].score * 100);
  const num = (a) => audits[a]?.numericValue ?? NaN;
  console.log(`lighthouse: performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
    `best practices ${score('best-practices')}; total blocking time ${num('total-blocking-time').toFixed(0)} ms, ` +
    `speed index ${(num('speed-index') / 1000).toFixed(1)} s, first contentful paint ${(num('first-contentful-paint') / 1000).toFixed(1)} s, ` +
    `largest contentful paint ${(num('largest-contentful-paint') / 1000).toFixed(1)} s, ` +
    `${(num('total-byte-weight') / 1024).toFixed(0)} KiB transferred`);
} finally {
  await chrome.kill();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
