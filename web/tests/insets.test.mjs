// The safe-area insets reach the game: set on the page (the --safe-* variables env(safe-area-inset-*)
// fills on a notched phone; chromium here has no notch, so the test sets them), they move the game's
// layout, and during a level the banner's ad stands above the bottom inset while its strip still
// reaches the screen's edge. Changed mid-level (the browser's bars), everything follows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { Phone, shots } from './phone.mjs';

let phone;
before(async () => { phone = await Phone.open(); });
after(async () => { await phone?.close(); });

const setInsets = (insets) => phone.page.evaluate((insets) => {
  for (const [side, px] of Object.entries(insets)) document.documentElement.style.setProperty('--safe-' + side, px + 'px');
}, insets);

// Rows (CSS pixels from the bottom) of one column at x whose colour is the ad's white, in a screenshot.
async function whiteRows(x) {
  const shot = await phone.page.screenshot({ scale: 'css' });
  return phone.page.evaluate(async ([b64, x]) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const rows = [];
    for (let y = img.height - 1; y >= img.height - 160; y--) {
      const [r, gr, b] = g.getImageData(x, y, 1, 1).data;
      if (r > 235 && gr > 235 && b > 235) rows.push(img.height - 1 - y);
    }
    return rows;
  }, [shot.toString('base64'), x]);
}

// Polls the ad's white rows until `ok` holds for them (the game answers within a few frames).
async function rowsWhen(x, ok, what) {
  const end = Date.now() + 20000;
  let rows = [];
  while (Date.now() < end) {
    rows = await whiteRows(x);
    if (ok(rows)) return rows;
    await phone.page.waitForTimeout(100);
  }
  assert.fail(`${what}: white rows from the bottom ${rows[0]}-${rows.at(-1)} (${rows.length})`);
}

test('the insets set on the page move the layout and stand the banner\'s ad above the bottom one', async (t) => {
  const from = await phone.goto('?seed=1');
  await phone.page.waitForTimeout(500);
  await phone.tap(195, 600);
  await phone.waitForLine(/Start playing$/, { after: from });
  await phone.waitForLine(/Loaded banner/, { after: from, timeout: 30000 });
  const x = 300;  // right of the ad's badge: the ad's white
  const flush = await rowsWhen(x, (r) => r.length > 10 && r[0] <= 1, 'no ad at the bottom edge');

  const layoutFrom = phone.lines.length;
  await setInsets({ top: 47, bottom: 34, left: 0, right: 0 });
  await phone.waitForLine(/\[Layout\] screen/, { after: layoutFrom, timeout: 10000 });
  assert.equal(await phone.page.evaluate(() => window.tfInsets()), '94,68,0,0', 'the insets in drawn pixels (2 per CSS pixel)');
  // The ad keeps its height and stands on the inset; under it, only the strip's dark background.
  const raised = await rowsWhen(x, (r) => Math.abs(r[0] - 34) <= 2, 'the ad does not stand on the 34 px inset');
  await phone.page.screenshot({ path: path.join(shots, 'insets-banner.png') });
  t.diagnostic(`ad rows from the bottom: flush ${flush[0]}-${flush.at(-1)}, over a 34 px inset ${raised[0]}-${raised.at(-1)}`);
  assert.ok(Math.abs(raised.length - flush.length) <= 2, `the ad's height changed: ${flush.length} → ${raised.length} rows`);

  // The bars go again: the ad comes back down to the edge.
  await setInsets({ top: 0, bottom: 0 });
  await rowsWhen(x, (r) => r[0] === flush[0], 'the ad did not come back down');
  assert.deepEqual(phone.problems, []);
});
