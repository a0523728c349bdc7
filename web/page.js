// The page around the game's module. It checks for WebGL2; shows the one loading screen (the game's own
// loading look) from the first paint until the start menu is drawn under it; fetches the module and the
// content bundles itself, keeping what it fetched in the service worker's cache (web/bundle.mjs: the
// start bundle before main; the pictures and sounds after the start menu, then later levels, in the
// background once it shows, telling the engine what is still on its way and when it lands; the whole
// font atlases for Russian and Japanese; the galleries only for ?scene=); pauses while the WebGL context is lost and has the engine upload everything
// again when it is back; mounts the saves folder on IndexedDB before the game starts, writes it back whenever
// the game asks, and reopens and rewrites it when the browser closed or deleted it; draws at most 2
// pixels per CSS pixel (?dpr=N to force); passes the screen's size, and the safe-area insets at start and
// whenever they change; pauses behind
// a "turn your phone" screen in landscape; keeps the screen awake during a level; starts the sound on
// the first touch; speaks the language of ?lang=CODE or the browser (its own texts from strings.js, and
// --lang for the game); and records the start-up times (performance marks "tf-*") and the game's CPU time
// per frame (window.tfStats).
(function () {
  'use strict';
  const BUILD = '@BUILD@';
  const CACHE = 'tileforge-' + BUILD;
  // What the page itself says, by key, in the language of ?lang=CODE or else the browser's
  // (web/strings.js, written with the game's strings tables); English for the rest.
  const query = new URLSearchParams(location.search);
  const STRINGS = window.TF_STRINGS || {};
  const matchLang = (code) => {
    const c = String(code || '').replace('_', '-');
    const base = c.split('-')[0].toLowerCase();
    if (base === 'pt') return 'pt-BR';
    return STRINGS[base] ? base : null;
  };
  const asked = matchLang(query.get('lang'));
  const lang = asked || matchLang(navigator.language) || 'en';
  const say = (key, arg) => {
    const text = (STRINGS[lang] || {})[key] || (STRINGS.en || {})[key] || key;
    return text.replace('{0}', arg === undefined ? '' : arg);
  };
  document.documentElement.lang = lang === 'pseudo' ? 'en' : lang;
  document.querySelectorAll('[data-key]').forEach((e) => { e.textContent = say(e.dataset.key); });
  document.querySelectorAll('[data-label-key]').forEach((e) => e.setAttribute('aria-label', say(e.dataset.labelKey)));
  const TEXT = { noWebGL: say('page.noWebGL'), noDownload: say('page.noDownload'), stopped: (what) => say('page.stopped', what) };
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const loading = document.getElementById('loading');

  function fail(text) {
    loading.style.display = 'none';
    const m = document.getElementById('message');
    m.textContent = text;
    m.style.display = 'flex';
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail(TEXT.noWebGL);
    return;
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(() => {});

  // Pixels drawn per CSS pixel: the device's, at most 2 (a 3x phone would fill 2.25 times the pixels
  // for a picture the eye barely tells apart); ?dpr=N forces N (0.5 to 4). The module reads the
  // ratio from the window, so the window answers with the chosen one.
  const forced = Number(query.get('dpr'));
  const ratio = forced >= 0.5 && forced <= 4 ? forced : Math.min(window.devicePixelRatio || 1, 2);
  Object.defineProperty(window, 'devicePixelRatio', { get: () => ratio, configurable: true });
  window.tfPixelRatio = ratio;

  // The loading screen is laid out in the game's UI units, so that it is the game's own loading
  // screen: a 946 x 2048 reference, matched mostly to the height.
  const unit = () => Math.pow(innerWidth / 946, 0.25) * Math.pow(innerHeight / 2048, 0.75);
  const layout = () => document.documentElement.style.setProperty('--u', unit() + 'px');
  layout();
  addEventListener('resize', layout);

  // Safe-area insets (env(safe-area-inset-*) through index.html's --safe-* variables) in the drawn
  // pixels the game lays out in: given at start, then handed again whenever they change (the phone
  // turned, the browser's bars shown or hidden).
  const probe = document.getElementById('safe');
  const safe = getComputedStyle(probe);
  const inset = (side) => Math.round((parseFloat(safe['padding' + side]) || 0) * ratio);
  const insetsNow = () => [inset('Top'), inset('Bottom'), inset('Left'), inset('Right')];
  const insets = insetsNow().join(',');
  let handedInsets = insets;
  function handInsets() {
    const now = insetsNow();
    if (!running || now.join(',') === handedInsets) return;
    handedInsets = now.join(',');
    Module._tf_set_safe_area(...now);
  }
  // The probe's box is its padding: it changes size whenever an inset does.
  if (window.ResizeObserver) new ResizeObserver(() => handInsets()).observe(probe, { box: 'border-box' });
  addEventListener('resize', () => handInsets());
  window.tfInsets = () => handedInsets;
  const width = Math.max(1, Math.round(window.innerWidth));
  const height = Math.max(1, Math.round(window.innerHeight));

  // Progress of the one bar: the downloads fill most of it, the game's own start the rest.
  const progress = { got: 0, total: 0, stage: 0 };
  function showProgress() {
    const bytes = progress.total ? progress.got / progress.total : 0;
    const share = Math.max(progress.stage, 0.8 * bytes);
    fill.style.width = (100 * Math.min(1, share)).toFixed(1) + '%';
  }

  // A file of this build: from the cache, or downloaded (its bytes counted for the bar) and kept.
  async function kept(url) {
    let cache = null;
    try { cache = await caches.open(CACHE); } catch { /* no cache storage (private mode): download */ }
    let response = cache && await cache.match(url);
    if (!response) {
      response = await fetch(url);
      if (!response.ok) throw new Error(url + ': ' + response.status);
      if (cache) cache.put(url, response.clone()).catch(() => {});
    }
    return response;
  }
  async function bytesOf(url, counted) {
    const response = await kept(url);
    if (!counted || !response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      progress.got += value.length;
      showProgress();
    }
    const out = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out.buffer;
  }
  // Keeps a file the browser already fetched (the page, its script, the manifest, the icons) in the
  // cache from the browser's own copy, without asking the network again.
  async function keepFetched(url) {
    try {
      const cache = await caches.open(CACHE);
      if (await cache.match(url)) return;
      const response = await fetch(url, { cache: 'force-cache' });
      if (response.ok) await cache.put(url, response);
    } catch { /* kept on the next visit instead */ }
  }

  // The content bundles (web/bundle.mjs): the sizes come from bundles.json so the bar can count.
  const bundles = {};
  const sizes = fetch('bundles.json').then((r) => r.json()).catch(() => ({}));
  let known = {};  // bundles.json once read: before the start bundle is (that waits for the sizes)
  sizes.then((s) => { known = s; });
  function fetchBundle(name, counted) {
    if (!bundles[name]) {
      bundles[name] = sizes.then((s) => {
        if (counted) progress.total += (s[name] && s[name].bytes) || 0;
        return bytesOf(name + '.pack', counted);
      });
      bundles[name].catch(() => { delete bundles[name]; });
    }
    return bundles[name];
  }
  // Writes a bundle's files under the content root, but those in `skip`.
  function unpack(name, buffer, skip) {
    const FS = Module.FS;
    const head = new DataView(buffer).getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, head)));
    let at = 4 + head;
    const written = [];
    for (const [file, size] of index) {
      if (skip && skip.has(file)) { at += size; continue; }
      written.push(file);
      const full = '/_Game/' + file;
      let dir = '';
      for (const part of full.split('/').slice(1, -1)) {
        dir += '/' + part;
        try { FS.mkdir(dir); } catch { /* there already */ }
      }
      FS.writeFile(full, new Uint8Array(buffer, at, size));
      at += size;
    }
    window.tfBundles[name] = index.length;
    return written;
  }
  window.tfBundles = {};
  // The bundles that come after the start, in the order they are fetched once the start menu shows.
  const LATER = ['after', 'levels'];
  // The font atlases of the start hold only their Latin glyphs: these languages need the whole ones
  // (glyphs.pack), before main when the page starts in one, else as soon as the game switches to one.
  const WHOLE_GLYPHS = ['ja', 'ru'];
  const needsGlyphs = WHOLE_GLYPHS.includes(lang);
  function wholeGlyphs() {
    fetchBundle('glyphs', false).then((b) => landed('glyphs', b)).catch(() => setTimeout(wholeGlyphs, 3000));
  }
  // Tells the engine which files are still on their way (before main), and when a bundle has landed:
  // it reads its stand-ins again, and a weapon waiting for its picture is dealt.
  let engineUp = false;
  const tellEngine = (fn, files) => { if (files.length) Module.ccall(fn, null, ['string'], [files.join('\n')]); };
  function landed(name, buffer) {
    if (window.tfBundles[name]) return;
    // The whole font atlases are never replaced by their Latin parts.
    const whole = window.tfBundles.glyphs ? new Set(((known.glyphs && known.glyphs.files) || [])) : null;
    const files = unpack(name, buffer, whole);
    if (!engineUp) return;
    tellEngine('tf_content_arrived', files);
    // A font atlas's Latin glyphs that landed here still wait for the whole atlas.
    if (name !== 'glyphs' && !window.tfBundles.glyphs) {
      const glyphs = new Set((known.glyphs && known.glyphs.files) || []);
      tellEngine('tf_content_expected', files.filter((f) => glyphs.has(f)));
    }
  }
  // Each later bundle in turn, from the start menu on; one whose download failed is tried again a
  // little later.
  function laterBundles(i = 0) {
    if (i >= LATER.length) return;
    const name = LATER[i];
    fetchBundle(name, false).then((b) => { landed(name, b); laterBundles(i + 1); })
      .catch(() => setTimeout(() => laterBundles(i), 3000));
  }

  const stats = { frames: 0, cpuMs: 0, maxMs: 0, recent: [] };
  window.tfStats = stats;
  let frameStart = 0;

  // The saves folder in IndexedDB. A write while one is running runs once more after it, so the last
  // write always lands and two never overlap. A database the browser closed or deleted is opened
  // afresh and written whole again from the game's folder, which always holds the current progress.
  const dataDir = '/data';
  let syncing = false, again = false, closing = null;
  // Closes the database the browser wants gone (once no write uses it), forgets it, and writes the
  // folder again into a new one.
  function letGo(db) {
    if (syncing) { closing = db; return; }
    closing = null;
    try { db.close(); } catch { /* closed already */ }
    if (Module.IDBFS.dbs[dataDir] === db) delete Module.IDBFS.dbs[dataDir];
    console.warn('[web] the saves database was closed by the browser: writing the saves again');
    flushData();
  }
  function watchDatabase() {
    const db = Module.IDBFS && Module.IDBFS.dbs && Module.IDBFS.dbs[dataDir];
    if (!db || db.tfWatched) return;
    db.tfWatched = true;
    db.onversionchange = () => letGo(db);  // someone deletes it: let them, then write it again
    db.onclose = () => letGo(db);          // the browser closed it (storage cleared)
  }
  function flushData(retried) {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (closing) { letGo(closing); return; }
      if (err && !retried) {
        // A database closed under us fails every transaction: open a new one and write it all.
        if (Module.IDBFS && Module.IDBFS.dbs) delete Module.IDBFS.dbs[dataDir];
        console.warn('[web] saving to IndexedDB failed (' + err + '): reopening it');
        flushData(true);
        return;
      }
      if (err) console.warn('[web] saving to IndexedDB failed: ' + err);
      else { window.tfLastFlush = performance.now(); watchDatabase(); }
      if (again) { again = false; flushData(); }
    });
  }
  window.tfFlushing = () => syncing || again;
  // Leaving the page (back button, closing the tab, switching away) writes the saves first.
  addEventListener('pagehide', () => { if (Module.FS) flushData(); });
  document.addEventListener('visibilitychange', () => { if (document.hidden && Module.FS) flushData(); });

  // Sound: browsers start audio only from a touch, so the game's audio contexts are resumed on the first.
  const audioContexts = [];
  const BaseAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BaseAudioContext) {
    window.AudioContext = class extends BaseAudioContext {
      constructor(...args) { super(...args); audioContexts.push(this); }
    };
  }
  const resumeSound = () => { for (const c of audioContexts) if (c.state !== 'running') c.resume().catch(() => {}); };
  for (const type of ['touchend', 'pointerup', 'keydown']) addEventListener(type, resumeSound, { capture: true });
  window.tfAudioStates = () => audioContexts.map((c) => c.state);

  // The screen stays awake while a level plays (and is asked again after the page was hidden).
  let wakeLock = null, inLevel = false;
  async function keepAwake(on) {
    inLevel = on;
    try {
      if (on && !wakeLock && navigator.wakeLock && document.visibilityState === 'visible') {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => { wakeLock = null; });
      } else if (!on && wakeLock) {
        await wakeLock.release();
        wakeLock = null;
      }
    } catch { wakeLock = null; /* not allowed here: the screen follows its own timeout */ }
  }
  document.addEventListener('visibilitychange', () => { if (!document.hidden && inLevel) keepAwake(true); });
  window.tfWakeLock = () => !!wakeLock;

  // Landscape on a phone: the game is portrait only, so it waits behind a "turn your phone" screen.
  const landscape = matchMedia('(orientation: landscape) and (pointer: coarse)');
  let running = false;
  function orient() {
    const turned = landscape.matches;
    document.body.classList.toggle('turned', turned);
    if (!running) return;
    if (turned) Module.pauseMainLoop();
    else Module.resumeMainLoop();
    window.tfPaused = turned;
  }
  landscape.addEventListener('change', orient);
  orient();

  // A few of the game's options may come from the address, for trying and testing a build:
  // ?seed=N (the same scrambles again), ?autoplay (the puzzle bot plays), ?scene=NAME.
  const extra = [];
  if (/^\d{1,10}$/.test(query.get('seed') || '')) extra.push('--seed', query.get('seed'));
  if (query.has('autoplay')) extra.push('--autoplay');
  const scene = /^[A-Za-z0-9_]+$/.test(query.get('scene') || '') ? query.get('scene') : null;
  if (scene) extra.push('--scene', scene);
  // ?lang=CODE plays in that language; else the game follows its kept choice or the browser's language.
  if (asked) extra.push('--lang', asked);

  // Everything the start needs is asked for at once: the module, the start bundle, and the galleries
  // when a scene was named.
  const wasm = kept('tileforge.wasm');
  const starting = [fetchBundle('start', true)];
  if (scene) starting.push(fetchBundle('dev', true), fetchBundle('levels', true), fetchBundle('after', true));
  const glyphsFirst = needsGlyphs ? fetchBundle('glyphs', true) : null;
  if (glyphsFirst) starting.push(glyphsFirst);
  starting.forEach((p) => p.catch(() => fail(TEXT.noDownload)));

  let ready = false;
  window.Module = {
    canvas: canvas,
    // The page's loading screen is the title: the game starts without its splash.
    arguments: ['--data', dataDir, '--content', '/_Game', '--window', width + 'x' + height, '--safe-area', insets, '--no-splash',
                ...extra],
    print: (text) => {
      if (/\bReady to play$/.test(text)) {
        // The start menu waits for the first tap: it is drawn under the loading screen, which fades.
        if (!ready) {
          ready = true;
          performance.mark('tf-ready');
          progress.stage = 1;
          showProgress();
          loading.classList.add('done');
          laterBundles();
          for (const f of ['./', 'page.js', 'strings.js', 'tileforge.js', 'manifest.webmanifest', 'bundles.json', 'loading.png',
                           'icons/icon-192.png', 'icons/icon-512.png']) keepFetched(f);
        }
        keepAwake(false);
      } else if (/\bStart playing$/.test(text)) {
        keepAwake(true);
      } else if (/\[Strings\] Language: (\S+)$/.test(text)) {
        if (WHOLE_GLYPHS.includes(text.match(/Language: (\S+)$/)[1])) wholeGlyphs();
      } else if (/^\[Combat\] (Victory|Defeat)\b/.test(text)) {
        keepAwake(false);
      }
      console.log(text);
    },
    // The engine's warnings and errors arrive on stderr as "[warning] ..." and "[error] ...".
    printErr: (text) => (/^\[error\]/.test(text) ? console.error(text) : console.warn(text)),
    tfFlushData: flushData,
    // The module compiles while it downloads, from the cache on a second visit.
    instantiateWasm: (imports, done) => {
      wasm.then((r) => WebAssembly.instantiateStreaming(r, imports))
        .then((out) => done(out.instance, out.module))
        .catch((e) => fail(TEXT.noDownload + ' (' + e.message + ')'));
      return {};
    },
    preRun: [function () {
      performance.mark('tf-runtime');
      const FS = Module.FS;
      FS.mkdir('/_Game');
      Module.addRunDependency('tf-content');
      Promise.all(starting).then((packs) => {
        unpack('start', packs[0]);
        if (glyphsFirst) landed('glyphs', packs[packs.length - 1]);
        if (scene) { unpack('dev', packs[1]); landed('levels', packs[2]); landed('after', packs[3]); }
        Module.removeRunDependency('tf-content');
      }, () => {});
      FS.mkdir(dataDir);
      FS.mount(FS.filesystems.IDBFS, {}, dataDir);
      Module.addRunDependency('tf-data');
      FS.syncfs(true, (err) => {
        if (err) console.warn('[web] the saves in IndexedDB could not be read: ' + err);
        else watchDatabase();
        // What the saves folder held before the game ran (base64 by name): the tests compare it.
        window.tfRestored = {};
        let level = 0;
        for (const name of FS.readdir(dataDir)) {
          if (name === '.' || name === '..') continue;
          const bytes = FS.readFile(dataDir + '/' + name);
          let text = '';
          for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
          window.tfRestored[name] = btoa(text);
          if (name === 'player.save') try { level = JSON.parse(text).level | 0; } catch { /* the game reports it */ }
        }
        // A player past level 1 starts on a later level: its bundle comes before the start menu.
        if (level > 0 && !scene) {
          Module.addRunDependency('tf-levels');
          fetchBundle('levels', true).then((b) => {
            landed('levels', b);
            Module.removeRunDependency('tf-levels');
          }, () => fail(TEXT.noDownload));
        }
        Module.removeRunDependency('tf-data');
      });
    }],
    onRuntimeInitialized: () => {
      performance.mark('tf-main');
      engineUp = true;
      tellEngine('tf_content_expected', [...LATER, 'glyphs'].filter((n) => !window.tfBundles[n])
        .flatMap((n) => (known[n] && known[n].files) || []));
      progress.stage = 0.85;
      showProgress();
    },
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: () => {
      const ms = performance.now() - frameStart;
      if (stats.frames === 0) {
        performance.mark('tf-first-frame');
        running = true;
        orient();
        handInsets();
      }
      stats.frames++;
      stats.cpuMs += ms;
      stats.maxMs = Math.max(stats.maxMs, ms);
      stats.recent.push(ms);
      if (stats.recent.length > 600) stats.recent.shift();
    },
    setStatus: () => {},
    onAbort: (what) => fail(TEXT.stopped(what)),
  };

  // A lost WebGL context: the game waits (its saves written at once); when the browser gives the
  // context back the engine uploads its textures, meshes and shaders again and plays on.
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    if (!running) return;
    if (Module.FS) flushData();
    Module.pauseMainLoop();
  });
  canvas.addEventListener('webglcontextrestored', () => {
    if (!running) return;
    Module._tf_graphics_restored();
    if (!landscape.matches) Module.resumeMainLoop();
  });

  performance.mark('tf-script');
  const script = document.createElement('script');
  script.src = 'tileforge.js';
  script.async = true;
  script.onerror = () => fail(TEXT.noDownload);
  document.body.appendChild(script);
})();
