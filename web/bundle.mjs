// Packs the game's content for the page in three bundles:
//   start.pack   what the start menu and level 1 read up to its first picture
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

const FOLDERS = ['Animation', 'Art', 'Audio', 'Data', 'Localization', 'Materials', 'Prefabs', 'Resources', 'Scenes'];
const EXTENSIONS = ['', '.json', '.prefab.json', '.scene.json', '.png', '.glb', '.ogg', '.wav', '.ttf'];
// The scenes a player meets first; every other level scene is a later level's.
const START_SCENES = ['Scenes/Start.scene.json', 'Scenes/Level01.scene.json'];
const LEVEL_SCENE = /^Scenes\/Level\d+\.scene\.json$/;
// A level's weapons are read when dealt. A fresh save's level 1 deals the first weapon of each group
// in turn: the first with the start menu, the second no sooner than its first fight, seconds after
// the tap, by when the level bundle is in.
const START_PICTURES = 1;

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
  // The data files are small: they all start.
  for (const f of files) if (f.startsWith('Data/')) start.add(f);
  const allWeapons = [...dealt.values()].flat(2);
  const levels = new Set([...closure([...laterLevels, ...allWeapons])]
    .filter((f) => !start.has(f)));
  const dev = new Set([...devScenes, ...files.filter((f) => /^Data\/Puzzle\/(Arena|Sandbox)\.json$/.test(f))]);
  // What neither the levels nor the galleries alone read stays with the start.
  for (const f of files) if (!start.has(f) && !levels.has(f) && !dev.has(f)) start.add(f);
  for (const f of levels) dev.delete(f);
  for (const f of start) dev.delete(f);
  return { start: files.filter((f) => start.has(f)), levels: files.filter((f) => levels.has(f)),
           dev: files.filter((f) => dev.has(f)) };
}

function write(content, out, name, list) {
  const index = list.map((f) => [f, fs.statSync(path.join(content, f)).size]);
  const head = Buffer.from(JSON.stringify(index));
  const len = Buffer.alloc(4);
  len.writeUInt32LE(head.length);
  const parts = [len, head, ...list.map((f) => fs.readFileSync(path.join(content, f)))];
  const bytes = Buffer.concat(parts);
  fs.writeFileSync(path.join(out, name + '.pack'), bytes);
  return bytes.length;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [content = '_Game', out = 'build/web'] = process.argv.slice(2);
  const bundles = plan(content);
  const summary = {};
  for (const [name, list] of Object.entries(bundles)) summary[name] = { bytes: write(content, out, name, list), files: list };
  fs.writeFileSync(path.join(out, 'bundles.json'), JSON.stringify(summary));
  console.log('bundles: ' + Object.entries(summary).map(([n, s]) => `${n} ${s.files.length} files ${(s.bytes / 1024).toFixed(0)} KB`).join(', '));
}
