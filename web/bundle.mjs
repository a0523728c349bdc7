// Packs the game's content for the page in five bundles:
//   start.pack   what the start menu and level 1 read up to its first picture
//   after.pack   the pictures and sounds the start reads but the start menu does not show or play (the
//                end menus, the title card, the feedback atlas, a font the start menu does not use,
//                the music), fetched first once the start menu shows; the start bundle holds a stand-in
//                of each (a transparent picture of the same size, a quarter second of silence), which
//                the engine reads again in place when the real one lands
//   glyphs.pack  the font atlases whole: the start and after.pack hold only their Latin glyphs (the
//                other scripts are most of each atlas), so this comes first for Russian or Japanese,
//                and otherwise only when the player picks one of those
//   levels.pack  what later pictures and later levels read (weapons, their pictures and models, the
//                levels' scenes, enemies and props), fetched in the background once the start menu shows
//   dev.pack     the galleries and test scenes, fetched only when ?scene= asks for one (what they
//                read besides stays in the start bundle: code may read it too)
// Which bundle a file goes to follows the references between content files (asset paths in JSON); a
// file nothing refers to is read by code, so it goes in the start bundle. Writes bundles.json (each
// bundle's files and size) beside them for the page and the tests.
//   node web/bundle.mjs _Game build/web
// A bundle is a 4-byte little-endian length, that many bytes of JSON ([[path, size], ...], paths
// under the content root), then the files' bytes one after the other.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const FOLDERS = ['Animation', 'Art', 'Audio', 'Data', 'Localization', 'Materials', 'Prefabs', 'Resources', 'Scenes'];
const EXTENSIONS = ['', '.json', '.prefab.json', '.scene.json', '.png', '.glb', '.ogg', '.wav', '.ttf'];
// The scenes a player meets first; every other level scene is a later level's.
const START_SCENES = ['Scenes/Start.scene.json', 'Scenes/Level01.scene.json'];
const LEVEL_SCENE = /^Scenes\/Level\d+\.scene\.json$/;
// A level's weapons are read when dealt. A fresh save's level 1 deals the first weapon of each group
// in turn: the first with the start menu, the second no sooner than its first fight, seconds after
// the tap, by when the level bundle is in.
const START_PICTURES = 1;
// Read with the start but not drawn on the start menu (the splash's title card is skipped in the
// browser, where the page's loading screen stands for it), or heard only later: the music (silence is
// fine while it arrives), the fight's and the puzzle's sounds and the end of a level's.
const AFTER = ['Art/UI/EndMenusAtlas.png', 'Art/UI/Pictures/TitleCard.png', 'Art/Fonts/Quicksand-Bold.atlas.png',
               'Art/Feedbacks/FeedbackAtlas.png', 'Audio/Music.ogg', 'Audio/Victory.ogg', 'Audio/Defeat.ogg',
               'Audio/Forge.ogg', 'Audio/Hit.ogg', 'Audio/EnemyDefeated.ogg',
               ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => `Audio/Join${n}.ogg`)];
// Of those, the menus the start menu opens: their sprites stay in the start's stand-in of the atlas.
const START_MENUS = ['Prefabs/Menus/OptionsButton.prefab.json', 'Prefabs/Menus/MenuOptions.prefab.json'];

export function plan(content) {
  const files = [];
  const walk = (rel) => {
    for (const e of fs.readdirSync(path.join(content, rel), { withFileTypes: true })) {
      const r = rel + '/' + e.name;
      if (e.isDirectory()) walk(r);
      else if (e.isFile()) files.push(r);
    }
  };
  for (const f of FOLDERS) if (fs.existsSync(path.join(content, f))) walk(f);
  files.sort();
  const known = new Set(files);

  const resolve = (s) => {
    for (const ext of EXTENSIONS) if (known.has(s + ext)) return s + ext;
    return null;
  };
  // A file's references: every JSON string naming a content file; a puzzle's weapon lists apart, as
  // they are read only when dealt (group by group, in order).
  const refs = new Map(), dealt = new Map();
  for (const f of files) {
    if (!f.endsWith('.json')) continue;
    let doc;
    try { doc = JSON.parse(fs.readFileSync(path.join(content, f), 'utf8')); } catch { continue; }
    const all = new Set(), groups = [];
    const visit = (v) => {
      if (typeof v === 'string') {
        const hit = v.includes('/') ? resolve(v) : null;
        if (hit && hit !== f) all.add(hit);
      } else if (Array.isArray(v)) {
        v.forEach(visit);
      } else if (v && typeof v === 'object') {
        for (const [k, x] of Object.entries(v)) {
          if (k === 'weaponsSequenceGroups' && Array.isArray(x))
            groups.push(...x.map((g) => ((g && g.list) || []).map((w) => resolve(String(w))).filter(Boolean)));
          else visit(x);
        }
      }
    };
    visit(doc);
    refs.set(f, all);
    if (groups.length) dealt.set(f, groups);
  }

  // Everything reachable from `roots`; scenes are entered only as roots.
  const closure = (roots) => {
    const seen = new Set(roots), todo = [...roots];
    while (todo.length) {
      const f = todo.pop();
      for (const r of refs.get(f) || []) {
        if (seen.has(r) || r.startsWith('Scenes/')) continue;
        seen.add(r);
        todo.push(r);
      }
    }
    return seen;
  };
  const referenced = new Set();
  for (const s of refs.values()) for (const r of s) referenced.add(r);
  for (const groups of dealt.values()) for (const g of groups) for (const r of g) referenced.add(r);
  const scenes = files.filter((f) => f.startsWith('Scenes/'));
  const laterLevels = scenes.filter((f) => LEVEL_SCENE.test(f) && !START_SCENES.includes(f));
  const devScenes = scenes.filter((f) => !LEVEL_SCENE.test(f) && !START_SCENES.includes(f));

  const startRoots = [...START_SCENES.filter((f) => known.has(f)),
                      ...files.filter((f) => !f.startsWith('Scenes/') && (!referenced.has(f) || f.startsWith('Resources/')))];
  const first = closure(startRoots);
  const firstWeapons = [];
  for (const f of first)
    for (const group of (dealt.get(f) || []).slice(0, START_PICTURES)) if (group[0]) firstWeapons.push(group[0]);
  const start = closure([...startRoots, ...firstWeapons]);
  // The data files are small: they all start, but for the later weapons, which come with their
  // pictures and models (a weapon is there when its file is).
  const allWeapons = [...dealt.values()].flat(2);
  const laterWeapons = new Set(allWeapons.filter((f) => !start.has(f)));
  for (const f of files) if (f.startsWith('Data/') && !laterWeapons.has(f)) start.add(f);
  const levels = new Set([...closure([...laterLevels, ...allWeapons])]
    .filter((f) => !start.has(f)));
  const dev = new Set([...devScenes, ...files.filter((f) => /^Data\/Puzzle\/(Arena|Sandbox)\.json$/.test(f))]);
  // What neither the levels nor the galleries alone read stays with the start.
  for (const f of files) if (!start.has(f) && !levels.has(f) && !dev.has(f)) start.add(f);
  for (const f of levels) dev.delete(f);
  for (const f of start) dev.delete(f);
  const after = AFTER.filter((f) => start.has(f));
  // The font atlases: their Latin glyphs come with the start (or after it), every script with glyphs.
  const glyphs = files.filter((f) => /^Art\/Fonts\/[^/]+\.atlas\.png$/.test(f) && start.has(f));
  return { start: files.filter((f) => start.has(f)), after, glyphs, levels: files.filter((f) => levels.has(f)),
           dev: files.filter((f) => dev.has(f)) };
}

// The rects (fractions of the picture, from its bottom left) of the sprites cut from `picture` that
// the files `users` name.
function spritesOf(content, picture, users) {
  if (!picture.endsWith('.png')) return [];
  const texture = picture.replace(/\.png$/, '');
  const bytes = fs.readFileSync(path.join(content, picture));
  const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
  const named = users.map((u) => fs.readFileSync(path.join(content, u), 'utf8')).join('\n');
  const rects = [];
  const dir = path.join(content, path.dirname(picture));
  for (const f of fs.readdirSync(dir).filter((n) => n.endsWith('.json'))) {
    let sprite;
    try { sprite = JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8')); } catch { continue; }
    const asset = path.dirname(picture) + '/' + f.replace(/\.json$/, '');
    if (sprite.$type !== 'Sprite' || sprite.texture !== texture || !named.includes(`"${asset}"`) || !sprite.rect) continue;
    const r = sprite.rect;
    rects.push({ x: r.x / width, y: r.y / height, width: r.width / width, height: r.height / height });
  }
  return rects;
}

// What each bundle holds of a file that is in more than one: the start a stand-in (transparent, or a
// font atlas's Latin glyphs), after.pack the picture (a font atlas's Latin glyphs), glyphs.pack the
// whole atlas.
export function bodyOf(content, bundles, name, file) {
  const bytes = fs.readFileSync(path.join(content, file));
  const font = () => JSON.parse(fs.readFileSync(path.join(content, file.replace(/\.atlas\.png$/, '.json')), 'utf8'));
  const later = bundles.after.includes(file), atlas = bundles.glyphs.includes(file);
  if (name === 'start' && later) {
    // The sprites of this picture that the start's menus show (the options' icons) stay in it.
    const shown = spritesOf(content, file, START_MENUS);
    return shown.length ? keepOnly(bytes, shown) : standIn(bytes, file);
  }
  if ((name === 'start' || name === 'after') && atlas) return latinOnly(bytes, font());
  return bytes;
}

// The PNG chunks of `bytes`: [{ type, data }].
function chunks(bytes) {
  const out = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    out.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return out;
}
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])));
  return Buffer.concat([head, data, tail]);
}
const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// The glyphs of the scripts that are not Latin (Cyrillic; kana, CJK and full-width forms): they are
// the larger part of each font atlas, and only Russian and Japanese need them.
export const NOT_LATIN = (c) => (c >= 0x400 && c <= 0x52f) || c >= 0x2e80;

// The picture `bytes` (an 8-bit PNG, not interlaced) with every pixel outside `rects` cleared to its
// background (the commonest palette entry, or clear): a copy of the same size that shows only those
// parts and compresses far smaller. Rects are fractions of the picture, from its bottom left.
export function keepOnly(bytes, rects) {
  const parts = chunks(bytes);
  const ihdr = parts.find((c) => c.type === 'IHDR').data;
  const width = ihdr.readUInt32BE(0), height = ihdr.readUInt32BE(4);
  const bpp = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[ihdr[9]];
  if (ihdr[8] !== 8 || !bpp || ihdr[12] !== 0) throw new Error('keepOnly reads 8-bit PNG files that are not interlaced');
  const stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(parts.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const paeth = (a, b, c) => {
    const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  const predict = (px, f, y, i) => {
    const a = i >= bpp ? px[y * stride + i - bpp] : 0, b = y ? px[(y - 1) * stride + i] : 0;
    const c = i >= bpp && y ? px[(y - 1) * stride + i - bpp] : 0;
    return f === 1 ? a : f === 2 ? b : f === 3 ? (a + b) >> 1 : f === 4 ? paeth(a, b, c) : 0;
  };
  // Undo the row filters.
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) px[y * stride + i] = (raw[y * (stride + 1) + 1 + i] + predict(px, f, y, i)) & 0xff;
  }
  let background = 0;
  if (bpp === 1 && ihdr[9] === 3) {
    const counts = new Uint32Array(256);
    for (const p of px) counts[p]++;
    background = counts.indexOf(Math.max(...counts));
  }
  // Kept: the rects, with a margin for filtering.
  const keep = new Uint8Array(width * height);
  for (const r of rects) {
    const m = 3;
    const x0 = Math.max(0, Math.floor(r.x * width) - m), x1 = Math.min(width, Math.ceil((r.x + r.width) * width) + m);
    const y0 = Math.max(0, Math.floor(height - (r.y + r.height) * height) - m), y1 = Math.min(height, Math.ceil(height - r.y * height) + m);
    for (let y = y0; y < y1; y++) keep.fill(1, y * width + x0, y * width + x1);
  }
  for (let i = 0; i < keep.length; i++) if (!keep[i]) px.fill(background, i * bpp, (i + 1) * bpp);
  // Filtered again row by row, each with the filter that leaves the smallest sum.
  const out = Buffer.alloc(height * (stride + 1));
  const trial = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    let best = Infinity, bestRow = null, bestF = 0;
    for (let f = 0; f < 5; f++) {
      let sum = 0;
      for (let i = 0; i < stride; i++) {
        const v = (px[y * stride + i] - predict(px, f, y, i)) & 0xff;
        trial[i] = v;
        sum += v < 128 ? v : 256 - v;
      }
      if (sum < best) { best = sum; bestF = f; bestRow = Buffer.from(trial); }
    }
    out[y * (stride + 1)] = bestF;
    bestRow.copy(out, y * (stride + 1) + 1);
  }
  const kept = parts.filter((c) => !['IDAT', 'IEND'].includes(c.type)).map((c) => chunk(c.type, c.data));
  return Buffer.concat([SIGNATURE, ...kept, chunk('IDAT', zlib.deflateSync(out, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// A font atlas with its Latin glyphs only (and the solid patch the text's boxes use).
export function latinOnly(bytes, font) {
  return keepOnly(bytes, [...font.glyphs.filter((g) => !NOT_LATIN(g.c) && g.uv && g.uv.width > 0).map((g) => g.uv),
                          ...(font.solid ? [font.solid] : [])]);
}

// A quarter second of silence, as a WAV file (the game's sound loader tells the format by its header).
function silence() {
  const data = Buffer.alloc(4000);
  const head = Buffer.alloc(44);
  head.write('RIFF', 0, 'latin1');
  head.writeUInt32LE(36 + data.length, 4);
  head.write('WAVEfmt ', 8, 'latin1');
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);      // PCM
  head.writeUInt16LE(1, 22);      // mono
  head.writeUInt32LE(8000, 24);   // frames a second
  head.writeUInt32LE(16000, 28);  // bytes a second
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36, 'latin1');
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

// A stand-in for the file `bytes` of that name: silence for a sound, else a transparent picture of the
// same size as the PNG. Either compresses to almost nothing.
export function standIn(bytes, file = '') {
  if (/\.(ogg|wav)$/.test(file)) return silence();
  const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 4;  // grey and alpha
  const rows = Buffer.alloc(height * (1 + 2 * width));  // filter 0, every pixel clear
  return Buffer.concat([SIGNATURE, chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
                        chunk('IEND', Buffer.alloc(0))]);
}

function write(content, out, bundles, name) {
  const list = bundles[name];
  const bodies = list.map((f) => bodyOf(content, bundles, name, f));
  const index = list.map((f, i) => [f, bodies[i].length]);
  const head = Buffer.from(JSON.stringify(index));
  const len = Buffer.alloc(4);
  len.writeUInt32LE(head.length);
  const parts = [len, head, ...bodies];
  const bytes = Buffer.concat(parts);
  fs.writeFileSync(path.join(out, name + '.pack'), bytes);
  return bytes.length;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [content = '_Game', out = 'build/web'] = process.argv.slice(2);
  const bundles = plan(content);
  const summary = {};
  for (const [name, list] of Object.entries(bundles)) summary[name] = { bytes: write(content, out, bundles, name), files: list };
  fs.writeFileSync(path.join(out, 'bundles.json'), JSON.stringify(summary));
  console.log('bundles: ' + Object.entries(summary).map(([n, s]) => `${n} ${s.files.length} files ${(s.bytes / 1024).toFixed(0)} KB`).join(', '));
}
