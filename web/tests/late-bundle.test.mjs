// A weapon dealt before the later-levels bundle has arrived (a slow network): the next puzzle waits for
// its picture while the fight goes on, and is dealt with the picture the moment the bundle lands;
// never an error or blank tiles. The bundle's download is held back by the test until it lets go.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { Phone, shots } from './phone.mjs';

let phone;
// No service worker: every request is the page's own, so the route below sees it.
before(async () => { phone = await Phone.open({ context: { serviceWorkers: 'block' } }); });
after(async () => { await phone?.close(); });

test('the next puzzle waits for a picture still on its way, then shows it', async () => {
  const { page, lines } = phone;
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let asked = false;
  await phone.context.route('**/levels.pack', async (route) => {
    asked = true;
    await held;
    await route.continue();
  });
  // The puzzle bot plays level 1 (a fixed seed: the same deals every run).
  await page.goto(phone.url + '?autoplay&seed=1');
  await phone.waitForLine(/\[TilePuzzle\] dealt \w+/, { timeout: 120000 });
  // The next picture of level 1 is a later one; or, when the bot wins level 1 on its first picture,
  // level 2 itself is still on its way.
  const waiting = await phone.waitForLine(/\[TilePuzzle\] waiting for (\S+) to arrive|Level 2 is still on its way/, { timeout: 120000 });
  const weapon = (waiting.match(/waiting for (\S+) to arrive/) || [])[1];
  assert.ok(asked, 'the later levels were never asked for');
  // The game goes on meanwhile, and nothing is dealt without its picture.
  const frames = await page.evaluate(() => window.tfStats.frames);
  const from = lines.length;
  await page.waitForTimeout(1500);
  assert.ok(await page.evaluate((n) => window.tfStats.frames > n + 10, frames), 'the game stopped while it waited');
  assert.ok(!lines.slice(from).some((l) => /\[TilePuzzle\] dealt/.test(l)), 'dealt before the picture arrived');

  release();
  if (weapon) await phone.waitForLine(new RegExp(`\\[TilePuzzle\\] ${weapon.replace(/\//g, '\\/')} arrived`), { after: from });
  const dealt = await phone.waitForLine(/\[TilePuzzle\] dealt \w+/, { after: from });
  if (weapon) assert.equal(dealt.match(/dealt (\w+)/)[1], weapon.split('/').pop());
  if (!weapon) await phone.waitForLine(/Enable puzzle/, { after: lines.indexOf(dealt) });  // level 2's first fight
  // The tiles show the picture: the puzzle area holds many colours, not a blank face.
  const layout = [...lines].reverse().find((l) => /\[Layout\] screen/.test(l));
  const [, , h, , y, , size] = layout.match(/screen (\d+)x(\d+), puzzle ([\d.]+),([\d.]+) ([\d.]+)x([\d.]+)/).map(Number);
  const viewport = page.viewportSize();
  const ratio = h / viewport.height;  // the layout is in drawn pixels
  await page.waitForTimeout(1500);  // the new tiles come in
  const clip = { x: 0, y: (h - (y + size)) / ratio, width: viewport.width, height: size / ratio };
  const shot = await page.screenshot({ clip });
  fs.writeFileSync(path.join(shots, 'late-picture.png'), shot);
  const colours = await page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const p = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < p.length; i += 4) seen.add((p[i] >> 4) << 8 | (p[i + 1] >> 4) << 4 | (p[i + 2] >> 4));
    return seen.size;
  }, shot.toString('base64'));
  assert.ok(colours > 60, `the puzzle shows only ${colours} colours after the picture arrived`);
  assert.deepEqual(phone.problems, []);
});
