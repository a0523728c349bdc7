// The page around the game's module: checks for WebGL2, shows a loading bar while the module and the
// content download, mounts the saves folder on IndexedDB before the game starts (and writes it back
// whenever the game asks), passes the screen's size and safe-area insets, and records the start-up
// times (performance marks "tf-*") and the game's CPU time per frame (window.tfStats). A few options
// pass from the address to the game's command line.
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');

  function fail(text) {
    loading.style.display = 'none';
    const m = document.getElementById('message');
    m.textContent = text;
    m.style.display = 'flex';
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Tileforge needs WebGL2, which this browser does not offer. Try an up-to-date Chrome, Firefox or Safari.');
    return;
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(() => {});

  // Safe-area insets in the drawn pixels the game lays out in.
  const dpr = window.devicePixelRatio || 1;
  const safe = getComputedStyle(document.getElementById('safe'));
  const inset = (side) => Math.round((parseFloat(safe['padding' + side]) || 0) * dpr);
  const insets = [inset('Top'), inset('Bottom'), inset('Left'), inset('Right')].join(',');
  const width = Math.max(1, Math.round(window.innerWidth));
  const height = Math.max(1, Math.round(window.innerHeight));

  const stats = { frames: 0, cpuMs: 0, maxMs: 0, recent: [] };
  window.tfStats = stats;
  let frameStart = 0;

  // Writes the saves folder back to IndexedDB; a call while one is running runs once more after it,
  // so the last write always lands and two syncs never overlap.
  let syncing = false, again = false;
  function flushData() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('[web] saving to IndexedDB failed: ' + err);
      else window.tfLastFlush = performance.now();
      if (again) { again = false; flushData(); }
    });
  }

  window.tfFlushing = () => syncing || again;

  // A few of the game's options may come from the address, for trying and testing a build:
  // ?seed=N (the same scrambles again), ?autoplay (the puzzle bot plays), ?scene=NAME.
  const query = new URLSearchParams(location.search);
  const extra = [];
  if (/^\d{1,10}$/.test(query.get('seed') || '')) extra.push('--seed', query.get('seed'));
  if (query.has('autoplay')) extra.push('--autoplay');
  if (/^[A-Za-z0-9_]+$/.test(query.get('scene') || '')) extra.push('--scene', query.get('scene'));

  const dataDir = '/data';
  window.Module = {
    canvas: canvas,
    arguments: ['--data', dataDir, '--content', '/_Game', '--window', width + 'x' + height, '--safe-area', insets, ...extra],
    print: (text) => {
      // The start menu waiting for the first tap ends the start-up the tests time.
      if (/\bReady to play$/.test(text) && !performance.getEntriesByName('tf-ready').length) performance.mark('tf-ready');
      console.log(text);
    },
    // The engine's warnings and errors arrive on stderr as "[warning] ..." and "[error] ...".
    printErr: (text) => (/^\[error\]/.test(text) ? console.error(text) : console.warn(text)),
    tfFlushData: flushData,
    preRun: [function () {
      performance.mark('tf-runtime');
      const FS = Module.FS;
      FS.mkdir(dataDir);
      FS.mount(FS.filesystems.IDBFS, {}, dataDir);
      Module.addRunDependency('tf-data');
      FS.syncfs(true, (err) => {
        if (err) console.warn('[web] the saves in IndexedDB could not be read: ' + err);
        // What the saves folder held before the game ran (base64 by name): the tests compare it.
        window.tfRestored = {};
        for (const name of FS.readdir(dataDir)) {
          if (name === '.' || name === '..') continue;
          const bytes = FS.readFile(dataDir + '/' + name);
          let text = '';
          for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
          window.tfRestored[name] = btoa(text);
        }
        Module.removeRunDependency('tf-data');
      });
    }],
    onRuntimeInitialized: () => performance.mark('tf-main'),
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: () => {
      const ms = performance.now() - frameStart;
      if (stats.frames === 0) {
        performance.mark('tf-first-frame');
        loading.style.display = 'none';
      }
      stats.frames++;
      stats.cpuMs += ms;
      stats.maxMs = Math.max(stats.maxMs, ms);
      stats.recent.push(ms);
      if (stats.recent.length > 600) stats.recent.shift();
    },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + '%';
      status.textContent = text ? (m ? 'Loading…' : text) : 'Starting…';
    },
    onAbort: (what) => fail('Tileforge stopped: ' + what),
  };
  canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); fail('The graphics were lost. Reload the page to play on.'); });

  performance.mark('tf-script');
  const script = document.createElement('script');
  script.src = 'tileforge.js';
  script.async = true;
  script.onerror = () => fail('The game could not be downloaded. Check the connection and reload.');
  document.body.appendChild(script);
})();
