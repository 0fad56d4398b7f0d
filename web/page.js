// page.js: starts the game on the page: display size, its data in parts, browser storage, loading bar,
// sound on first touch, and the copy kept for playing offline.
'use strict';

(function () {
  const SAVE_DIR = '/persist';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const statusEl = document.getElementById('status');
  const params = new URLSearchParams(window.location.search);

  const times = { pageStart: performance.now(), wasmLoaded: null, dataLoaded: null, started: null, firstFrame: null, barHidden: null,
    laterLoaded: null, musicLoaded: null, ended: null };
  const storage = { mounted: false, pending: 0, syncs: 0, lastError: null };

  // The game reads the display size once, in real pixels. A phone is played sideways,
  // so the long side is the width even if the page opens upright; the game letterboxes
  // itself inside the canvas when the shape changes later.
  function displaySize() {
    const dpr = window.devicePixelRatio || 1;
    const vw = window.innerWidth || canvas.clientWidth || 1280;
    const vh = window.innerHeight || canvas.clientHeight || 720;
    const clamp = (v, lo) => Math.max(lo, Math.min(16384, Math.round(v)));
    return [clamp(Math.max(vw, vh) * dpr, 160), clamp(Math.min(vw, vh) * dpr, 120)];
  }

  const [width, height] = displaySize();
  const args = ['--size', width + 'x' + height, '--data', '/data', '--save-dir', SAVE_DIR];
  const screen = params.get('screen');
  if (screen && /^[a-z0-9_]+$/.test(screen)) args.push('--screen', screen);
  const seed = params.get('seed');
  if (seed && /^[0-9]+$/.test(seed)) args.push('--seed', seed);

  // The data comes in parts (packages.js, from tools/web/pack.py): the start screen's before the
  // first frame, the other pictures and the effects right after it, the music last. Until a part
  // is in, the game draws its pictures as placeholders and keeps its sounds' group loading.
  const PACKAGES = self.TESSARINE_PACKAGES || [];
  const arriving = new Set();
  for (const p of PACKAGES) if (p.name !== 'start') for (const f of p.files) arriving.add(f[0]);
  const startPackage = PACKAGES.find((p) => p.name === 'start');

  // Two downloads feed the bar: the program (tessarine.wasm) and the start screen's data. Their
  // sizes are known beforehand, so a server that compresses them does not upset the bar.
  const parts = { wasm: [0, self.TESSARINE_WASM_SIZE || 0], data: [0, startPackage ? startPackage.size : 0] };
  let shownPct = 0;
  function showProgress() {
    const loaded = parts.wasm[0] + parts.data[0];
    const total = Math.max(loaded, parts.wasm[1] + parts.data[1]);
    if (total <= 0) return;
    // The downloads fill most of the bar; preparing the pictures fills the rest.
    const pct = Math.max(shownPct, Math.min(1, loaded / total) * 85);
    shownPct = pct;
    barFill.style.width = pct.toFixed(1) + '%';
    statusEl.textContent = 'Loading… ' + Math.floor(pct) + '%';
  }
  function showStatus() { /* the runtime's own messages: the bar says enough */ }

  // Fetches a file whole, telling `onBytes` how many bytes have come so far.
  function fetchBytes(url, onBytes) {
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      if (!response.body) return response.arrayBuffer();
      const reader = response.body.getReader();
      const chunks = [];
      let got = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) return new Blob(chunks).arrayBuffer();
          chunks.push(r.value);
          got += r.value.length;
          if (onBytes) onBytes(got);
          return pump();
        });
      }
      return pump();
    });
  }

  // Puts a part's files into the game's file system.
  function install(pkg, bytes) {
    const FS = Module.FS;
    if (bytes.byteLength !== pkg.size) throw new Error(pkg.file + ': ' + bytes.byteLength + ' bytes, not ' + pkg.size);
    for (const [file, at, length] of pkg.files) {
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      FS.writeFile(file, new Uint8Array(bytes, at, length));
      arriving.delete(file);
    }
  }

  let startData = null;
  function fetchStart() {
    if (!startPackage) return;
    startData = fetchBytes(versioned(startPackage.file), function (n) {
      parts.data[0] = Math.min(n, parts.data[1]);
      showProgress();
    });
  }
  function installStart() {
    if (!startData) return;
    Module.addRunDependency('tessarine-start');
    startData.then(function (bytes) {
      install(startPackage, bytes);
      times.dataLoaded = performance.now();
      Module.removeRunDependency('tessarine-start');
    }).catch(function (e) { failed('Could not load the game: ' + e.message); });
  }

  // After the first frame: the other parts one after another. A part that fails to come is asked
  // for again, less and less often; the game plays on meanwhile with what it has.
  function fetchLater() {
    const later = PACKAGES.filter((p) => p.name !== 'start');
    let i = 0, wait = 2000;
    function next() {
      if (times.ended !== null) return;
      if (i >= later.length) return keepOffline();  // all here: now the copy for offline play
      const pkg = later[i];
      fetchBytes(versioned(pkg.file)).then(function (bytes) {
        install(pkg, bytes);
        times[pkg.name + 'Loaded'] = performance.now();
        i++;
        wait = 2000;
        next();
      }).catch(function (e) {
        console.warn('tessarine: ' + pkg.file + ' did not come (' + e.message + '); asking again in ' + wait / 1000 + ' s');
        setTimeout(next, wait);
        wait = Math.min(30000, wait * 2);
      });
    }
    next();
  }

  // The program is asked for at once, beside tessarine.js, and compiled while it downloads; its
  // bytes are counted for the bar on the way.
  let wasmResponse = null;
  function fetchWasm() {
    wasmResponse = fetch(versioned('tessarine.wasm'), { credentials: 'same-origin' });
  }
  function countedWasm(response) {
    if (!response.ok) throw new Error('tessarine.wasm: HTTP ' + response.status);
    if (!response.body || typeof ReadableStream === 'undefined') return response;
    const reader = response.body.getReader();
    let got = 0;
    const stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (r) {
          if (r.done) return controller.close();
          got += r.value.length;
          parts.wasm[0] = parts.wasm[1] ? Math.min(got, parts.wasm[1]) : 0;
          showProgress();
          controller.enqueue(r.value);
        });
      },
    });
    return new Response(stream, { headers: { 'content-type': 'application/wasm' } });
  }
  function instantiateWasm(imports, receive) {
    wasmResponse
      .then(function (response) {
        const counted = countedWasm(response);
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(counted, imports);
        return counted.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      })
      .then(function (result) {
        times.wasmLoaded = performance.now();
        receive(result.instance, result.module);
      })
      .catch(function (e) { failed('Could not load the game: ' + e.message); });
    return {};
  }

  function failed(text) {
    loading.classList.remove('done');
    statusEl.textContent = text;
    barFill.style.background = '#c0392b';
  }

  // Progress and settings live in IndexedDB: read them in before the game starts,
  // and count the write-backs the game triggers after each save so a caller can wait for them.
  function mountStorage() {
    const FS = Module.FS;
    try {
      FS.mkdir(SAVE_DIR);
    } catch (e) { /* already there */ }
    const syncfs = FS.syncfs.bind(FS);
    FS.syncfs = function (populate, callback) {
      if (typeof populate === 'function') {
        callback = populate;
        populate = false;
      }
      storage.pending++;
      syncfs(populate, function (err) {
        storage.pending--;
        storage.syncs++;
        if (err) storage.lastError = String(err);
        if (callback) callback(err);
      });
    };
    // Without IndexedDB (some private modes, storage switched off) the runtime would abort on the
    // first sync, so the folder then stays in memory and progress lasts until the page closes.
    let idb = null;
    try {
      idb = window.indexedDB || null;
    } catch (e) { /* a blocked storage getter throws */ }
    if (!idb) {
      console.warn('tessarine: no browser storage, progress is kept until the page closes');
      return;
    }
    try {
      FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
      storage.mounted = true;
    } catch (e) {
      console.warn('tessarine: no browser storage, progress is kept until the page closes', e);
      return;
    }
    Module.addRunDependency('tessarine-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tessarine: could not read browser storage', err);
      Module.removeRunDependency('tessarine-storage');
    });
  }

  // The bar stays until the first frame is on the screen, so there is never a black page.
  function started() {
    times.started = performance.now();
  }
  function preparing(done, total) {
    if (total <= 0) return;
    shownPct = Math.max(shownPct, 85 + 15 * Math.min(1, done / total));
    barFill.style.width = shownPct.toFixed(1) + '%';
    statusEl.textContent = 'Preparing… ' + Math.floor(shownPct) + '%';
  }
  // The first frames also carry the pictures to the graphics processor and may come slowly, so
  // the bar stays over them until two frames in a row follow within 60 ms (at most 1 s).
  function firstFrame() {
    times.firstFrame = performance.now();
    fetchLater();
    let last = times.firstFrame, quick = 0;
    function settle(t) {
      quick = t - last < 60 ? quick + 1 : 0;
      last = t;
      if (quick >= 2 || t - times.firstFrame > 1000) {
        times.barHidden = performance.now();
        loading.classList.add('done');
        canvas.focus();
      } else {
        requestAnimationFrame(settle);
      }
    }
    requestAnimationFrame(settle);
  }

  // Browsers keep audio silent until the user touches the page; resume it on every such gesture,
  // since a phone may suspend it again when the page is hidden.
  function resumeAudio() {
    if (times.ended !== null) return;
    const sdl = Module.SDL2;
    const ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume().catch(function () {});
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
    window.addEventListener(type, keepBackInGame, { capture: true, passive: true });
  }

  // A phone's Back gesture goes back in the page's history. One history entry of our own turns it
  // into the game's Back key instead of leaving the page. Browsers honour such an entry only once
  // the user has touched the page, so it is added on the first touch.
  let backArmed = false;
  function keepBackInGame() {
    if (backArmed || !times.started) return;
    backArmed = true;
    history.pushState({ tessarine: 'back' }, '');
  }
  function sendKey(type) {
    window.dispatchEvent(new KeyboardEvent(type, { key: 'Backspace', code: 'Backspace', keyCode: 8, which: 8, bubbles: true }));
  }
  window.addEventListener('popstate', function () {
    if (!backArmed) return;
    history.pushState({ tessarine: 'back' }, '');
    sendKey('keydown');
    // Held for a few frames, so the game sees the press.
    setTimeout(function () { sendKey('keyup'); }, 100);
  });

  // No page scrolling, rubber-banding or browser zoom under the fingers.
  const stop = (e) => e.preventDefault();
  canvas.addEventListener('contextmenu', stop);
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('touchmove', stop, { passive: false });

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountStorage, installStart],
    postRun: [started],
    onPreparing: preparing,
    onFirstFrame: firstFrame,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: showStatus,
    instantiateWasm: instantiateWasm,
    // Asked by the game when a file it wants is not there: whether it is still on its way.
    tessarineArriving: function (file) { return arriving.has(file) ? 1 : 0; },
    onAbort: function (what) { failed('The game stopped: ' + what); },
  };

  // The game's quit button ends the program; a page cannot close itself, so offer a new start.
  function gameEnded() {
    times.ended = performance.now();
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.suspend) ctx.suspend().catch(function () {});
    const ended = document.getElementById('ended');
    ended.hidden = false;
    ended.addEventListener('click', function () { window.location.reload(); });
  }
  Module.onGameEnded = gameEnded;

  window.addEventListener('error', function (e) {
    if (!times.started) failed('Could not start the game: ' + (e.message || 'error'));
  });

  // Once played, the game starts and plays with no network: a service worker (sw.js) keeps every
  // file of this version. It is set up once all parts are in, so that it does not share the first
  // visit's connection; a server that lets the browser cache files saves its fetching them again.
  // A new version it finds is fetched in the background while this one plays and is what the
  // next start shows.
  const offline = { supported: 'serviceWorker' in navigator, ready: false, error: null };
  function keepOffline() {
    if (!offline.supported) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(function (reg) {
      return navigator.serviceWorker.ready.then(function () {
        offline.ready = true;
        if (reg.active !== null && navigator.serviceWorker.controller) reg.update().catch(function () {});
      });
    }).catch(function (e) { offline.error = String(e); });
  }

  // Every file of the game is asked for with this build's version, so that the offline copy of a
  // newer version, should one arrive while this one plays, never mixes into it.
  const VERSION = self.TESSARINE_VERSION || '';
  const versioned = (f) => (VERSION ? f + '?v=' + VERSION : f);
  function startGame() {
    fetchWasm();
    fetchStart();
    const script = document.createElement('script');
    script.src = versioned('tessarine.js');
    script.onerror = function () { failed('Could not load the game: tessarine.js'); };
    document.body.appendChild(script);
  }
  startGame();

  // What tests and tools read from the page.
  // The game answers from its first shown frame on.
  window.tessarine = {
    times: times,
    storage: storage,
    offline: offline,
    arriving: function () { return arriving.size; },
    size: [width, height],
    state: function () {
      if (!times.firstFrame) return null;
      const text = Module.ccall('tessarine_state_json', 'string', [], []);
      return text ? JSON.parse(text) : null;
    },
    layout: function (kind, fields) {
      if (!times.firstFrame) return null;
      const text = Module.ccall('tessarine_layout_json', 'string', ['string', 'string'], [kind || '', fields || '']);
      return text ? JSON.parse(text) : null;
    },
    tiles: function () {
      if (!times.firstFrame) return null;
      const text = Module.ccall('tessarine_tiles_json', 'string', [], []);
      return text ? JSON.parse(text) : null;
    },
    // What each shown frame since `since` (the page's clock) cost the game: [at, work ms, steps, draw calls].
    frames: function (since) {
      if (!times.firstFrame) return [];
      return JSON.parse(Module.ccall('tessarine_frames_json', 'string', ['number'], [since || 0]));
    },
  };
})();
