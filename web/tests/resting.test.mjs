// A resting screen in the browser: the start menu, which only plays an idle loop while it waits, runs
// on every other animation frame (30 a second on a 60 Hz display); a finger on it brings every frame
// back at once, and a tap still starts the level, which runs on every animation frame. Counted against
// the browser's own animation frames, since the software WebGL here gives fewer than 60 a second.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { Phone, shots } from './phone.mjs';

let phone;
before(async () => { phone = await Phone.open(); });
after(async () => { await phone?.close(); });

test('the start menu rests at 30 frames a second; a finger wakes it, a tap starts the level at the full rate', async (t) => {
  const from = await phone.goto('?seed=1');
  await phone.page.waitForTimeout(1500);  // the loading screen fades; the menu's fade-in ends and it rests
  const resting = await phone.framesOver(1000);
  // A finger held on the menu (the level starts only when it lifts): every animation frame runs the game.
  await phone.touch('touchStart', 195, 600);
  const held = await phone.framesOver(1000);
  await phone.touch('touchEnd');
  await phone.waitForLine(/Start playing$/, { after: from });
  await phone.waitForLine(/Enable puzzle/, { after: from, timeout: 30000 });
  const level = await phone.framesOver(1000);
  await phone.page.screenshot({ path: path.join(shots, 'resting-level-1.png') });
  const say = (f) => `${f.game} of ${f.animation} animation frames`;
  t.diagnostic(`game frames in a second: start menu resting ${say(resting)}, finger held ${say(held)}, level 1 ${say(level)}`);

  const share = (f) => f.game / Math.max(1, f.animation);
  assert.ok(Math.abs(share(resting) - 0.5) <= 0.1, `the resting menu ran ${say(resting)}`);
  assert.ok(share(held) >= 0.85, `with a finger down the menu ran ${say(held)}`);
  assert.ok(share(level) >= 0.85, `level 1 ran ${say(level)}`);
  assert.deepEqual(phone.problems, []);
});
