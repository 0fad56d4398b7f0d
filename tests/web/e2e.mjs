// e2e.mjs: plays the browser build in headless Chromium as a phone held sideways, with real touch events.
//
// Serves web/out on 127.0.0.1, taps through the main menu into level 1, drags the joystick and sees the
// player move, holds the action button with a second finger while steering, pinches with two fingers,
// walks level 1 to its finish, reloads, and finds level 1 marked finished in the level select; then,
// from the copy the service worker keeps, starts and plays level 1 with no network, and takes up a new
// version at the next start.
// Exits 77 (skipped) when Chromium, playwright-core or the web build is missing.
//
// Environment: TESSARINE_WEB_OUT (default web/out), TESSARINE_WEB_ARTIFACTS (default build-web/artifacts),
// CHROMIUM (browser binary; default: chromium on PATH).
import fs from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';

import { OUT, ARTIFACTS, PHONE, launchPhone, serveBuild } from './setup.mjs';

const served = {};  // pages the server answers from memory; a step may add one
const { server, base: BASE } = await serveBuild(served);
// What the browser receives for a file: its precompressed copy when there is one.
const sentSize = (f) => fs.statSync(path.join(OUT, fs.existsSync(path.join(OUT, f + '.gz')) ? f + '.gz' : f)).size;

// --- the browser ---------------------------------------------------------------------------------
const { context, page, cdp, close: closeBrowser } = await launchPhone();
const pageErrors = [];
const consoleLines = [];
page.on('pageerror', (e) => pageErrors.push(e.message));
page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));

const report = {};
let failed = false;

async function shot(name) {
  const file = path.join(ARTIFACTS, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

const state = () => page.evaluate(() => window.tessarine.state());
const layout = (kind = '', fields = '') => page.evaluate(([k, f]) => window.tessarine.layout(k, f), [kind, fields]);

async function waitFor(what, fn, arg, timeout = 20000) {
  try {
    return await page.waitForFunction(fn, arg, { timeout, polling: 16 });
  } catch (e) {
    const s = await state().catch(() => null);
    throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(s)?.slice(0, 400)}`);
  }
}

// Game frames pass in real time; wait until `n` more have run (or the game has ended).
async function frames(n) {
  const start = (await state()).frame;
  await waitFor(`${n} frames`, (f) => window.tessarine.times.ended !== null || window.tessarine.state().frame >= f, start + n);
}

async function waitScreen(name, timeout = 20000) {
  await waitFor(`screen ${name}`, (n) => { const s = window.tessarine.state(); return s && s.screen === n; }, name, timeout);
}

// Display pixels (the game's screen coordinates) to CSS pixels of the page, with the letterbox.
async function toPage(sx, sy) {
  return page.evaluate(([x, y]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const [w, h] = window.tessarine.size;
    const s = Math.min(r.width / w, r.height / h);
    return [r.left + (r.width - w * s) / 2 + x * s, r.top + (r.height - h * s) / 2 + y * s];
  }, [sx, sy]);
}
const overlayToScreen = (L, ux, uy) => [ux * L.screen_width / L.overlay_w, uy * L.screen_height / L.overlay_h];

// Fingers on the touch screen, as the browser's own touch events. A start or a move lists every
// finger that is down; an end lists only the fingers that lift.
const fingers = new Map();
const point = (id, p) => ({ x: p[0], y: p[1], id, radiusX: 4, radiusY: 4, force: 1 });
async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}
const allFingers = () => [...fingers.entries()].map(([id, p]) => point(id, p));
async function fingerDown(id, xy) { fingers.set(id, await toPage(...xy)); await touch('touchStart', allFingers()); }
async function fingerMove(id, xy) { fingers.set(id, await toPage(...xy)); await touch('touchMove', allFingers()); }
async function fingerUp(id) {
  const p = fingers.get(id);
  fingers.delete(id);
  await touch('touchEnd', [point(id, p)]);
}

async function tapRegion(key) {
  const L = await layout();
  const r = L.regions.find((q) => q.key === key);
  assert.ok(r, `no on-screen region for key ${key} on ${L.screen}: ${JSON.stringify(L.regions)}`);
  const c = overlayToScreen(L, r.x + r.w / 2, r.y + r.h / 2);
  await fingerDown(0, c);
  await frames(3);
  await fingerUp(0);
}

// The joystick centre in display pixels.
function joystickCentre(L) {
  const g = L.gui_multiplyer;
  return overlayToScreen(L, L.joystickStableX - 150 * (1 - g), L.joystickStableY * g - 150 * (1 - g));
}

async function step(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    failed = true;
    console.log(`FAIL ${name}: ${e.message}`);
    await shot(`fail-${name.replace(/[^a-z0-9]+/gi, '-')}`).catch(() => {});
    throw e;
  }
}

async function openGame() {
  await page.goto(BASE, { waitUntil: 'load' });
  await waitFor('the game to start', () => window.tessarine && window.tessarine.state(), undefined, 30000);
  await waitFor('the main menu', () => {
    const s = window.tessarine.state();
    if (s && s.screen === 'mainmenu') {
      window.menuShownAt = window.menuShownAt || performance.now();
      return true;
    }
    return false;
  }, undefined, 30000);
  await waitFor('the loading bar to go', () => window.tessarine.times.barHidden, undefined, 30000);
  return page.evaluate(() => ({ menu: window.menuShownAt, times: window.tessarine.times, size: window.tessarine.size }));
}

// Plans a walk over the tiles from the player's tile to the nearest finish tile (4-neighbour BFS).
function planWalk(tiles, from) {
  const rows = tiles.rows;
  const at = (c, r) => (rows[r] && rows[r][c]) || '#';
  const start = [Math.floor((from[0] - tiles.x0) / 32), Math.floor((from[1] - tiles.y0) / 32)];
  const key = (c, r) => `${c},${r}`;
  const prev = new Map([[key(...start), null]]);
  const queue = [start];
  while (queue.length) {
    const [c, r] = queue.shift();
    if (at(c, r) === 'F') {
      const pathTiles = [];
      for (let k = key(c, r); k; k = prev.get(k)) pathTiles.unshift(k.split(',').map(Number));
      return pathTiles.map(([pc, pr]) => [tiles.x0 + pc * 32 + 16, tiles.y0 + pr * 32 + 16]);
    }
    for (const [dc, dr] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      const n = [c + dc, r + dr];
      if (at(...n) !== '#' && !prev.has(key(...n))) {
        prev.set(key(...n), key(c, r));
        queue.push(n);
      }
    }
  }
  return null;
}

// Keeps only the corners of a tile route, so the walk goes straight between them.
function corners(route) {
  const out = [route[0]];
  for (let i = 1; i < route.length - 1; i++) {
    const [a, b, c] = [route[i - 1], route[i], route[i + 1]];
    if ((b[0] - a[0]) * (c[1] - b[1]) !== (b[1] - a[1]) * (c[0] - b[0])) out.push(b);
  }
  out.push(route[route.length - 1]);
  return out;
}

// Steers with one finger on the joystick towards each waypoint in turn, reading the player back,
// slowing down near a waypoint so the frames between two readings do not carry it past.
async function walk(waypoints, timeoutMs = 90000, arrived = (s) => s.finished_levels[0] === 1 || (s.player && s.player.playerState === 8)) {
  const L = await layout();
  const J = joystickCentre(L);
  const reach = 120 * L.screen_width / L.overlay_w; // inside the 150-unit circle
  await fingerDown(0, J);
  const deadline = Date.now() + timeoutMs;
  let i = 0;
  try {
    while (Date.now() < deadline) {
      const s = await state();
      if (arrived(s)) return s;
      if (!s.player) throw new Error(`the player is gone on ${s.screen}`);
      const [tx, ty] = waypoints[i];
      const dx = tx - s.player.x, dy = ty - s.player.y;
      const d = Math.hypot(dx, dy);
      if (d < 4 && i < waypoints.length - 1) {
        i++;
        continue;
      }
      const k = d > 0 ? (reach * Math.max(0.25, Math.min(1, d / 24))) / d : 0;
      await fingerMove(0, [J[0] + dx * k, J[1] + dy * k]);
      await page.waitForTimeout(16);
    }
    throw new Error(`did not reach the finish in ${timeoutMs} ms`);
  } finally {
    await fingerUp(0);
  }
}

try {
  await step('a slow connection shows the loading bar filling up', async () => {
    const rawBytes = ['tessarine.wasm', 'tessarine-start.data'].reduce((n, f) => n + sentSize(f), 0);
    await cdp.send('Network.enable');
    // About three seconds for the program and the data.
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: rawBytes / 3, uploadThroughput: 1e6 });
    await page.goto(BASE, { waitUntil: 'commit' });
    const seen = [];
    for (let i = 0; i < 100; i++) {
      const bar = await page.evaluate(() => {
        const fill = document.getElementById('bar-fill');
        const loading = document.getElementById('loading');
        return fill && loading ? { width: parseFloat(fill.style.width) || 0, shown: !loading.classList.contains('done') } : null;
      }).catch(() => null);
      if (bar) {
        seen.push(bar);
        if (!bar.shown) break;
        if (seen.length === 5) await shot('0-loading');
      }
      await page.waitForTimeout(100);
    }
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const partial = seen.filter((b) => b.shown && b.width > 0 && b.width < 100);
    assert.ok(partial.length >= 3, `the bar showed partial progress: ${JSON.stringify(seen)}`);
    for (let i = 1; i < seen.length; i++) assert.ok(seen[i].width >= seen[i - 1].width, 'the bar never goes back');
    assert.ok(!seen[seen.length - 1].shown, 'the bar goes away once the game runs');
  });

  await step('page loads and shows the main menu', async () => {
    const t = await openGame();
    report.menuMs = Math.round(t.menu);
    report.startedMs = Math.round(t.times.started);
    assert.deepEqual(t.size, [PHONE.width * PHONE.scale, PHONE.height * PHONE.scale], 'the game uses the real pixel size');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
    });
    assert.deepEqual([canvas.cssW, canvas.cssH], [PHONE.width, PHONE.height], 'the canvas fills the screen');
    assert.deepEqual([canvas.w, canvas.h], [PHONE.width * PHONE.scale, PHONE.height * PHONE.scale], 'one canvas pixel per display pixel');
    const loadingHidden = await page.evaluate(() => document.getElementById('loading').classList.contains('done'));
    assert.ok(loadingHidden, 'the loading bar is gone once the game runs');
    // It stays over the first, slow frames, but not for long.
    const overFirst = t.times.barHidden - t.times.firstFrame;
    assert.ok(overFirst > 0 && overFirst < 1500, `the bar went ${Math.round(overFirst)} ms after the first frame`);
    await frames(40); // past the menu's button guard
    await shot('1-main-menu');
  });

  await step('tapping start opens level 1, and the touch turns the sound on', async () => {
    // Headless Chromium lets audio start without a gesture, so silence it as a phone would.
    const before = await page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return 'none';
      await ctx.suspend();
      return ctx.state;
    });
    assert.equal(before, 'suspended', 'the game opened an audio context');
    await tapRegion(81);
    await waitFor('the sound to resume after the touch', () => Module.SDL2.audioContext.state === 'running', undefined, 3000);
    await waitScreen('level1');
    await waitFor('the player', () => window.tessarine.state().player !== null);
    await frames(40); // entry fade and the player's action lock
    await shot('2-level1');
  });

  await step('dragging the joystick moves the player', async () => {
    const L = await layout();
    const J = joystickCentre(L);
    const far = 100 * L.screen_width / L.overlay_w;
    const before = (await state()).player;
    const tiles = await page.evaluate(() => window.tessarine.tiles());
    // Drag towards whichever side has room: right if the tile there is free, else left.
    const col = Math.floor((before.x - tiles.x0) / 32), row = Math.floor((before.y - tiles.y0) / 32);
    const dir = tiles.rows[row][col + 1] !== '#' ? 1 : -1;
    await fingerDown(0, J);
    await fingerMove(0, [J[0] + dir * far / 2, J[1]]);
    await fingerMove(0, [J[0] + dir * far, J[1]]);
    await frames(20);
    const during = await layout();
    assert.equal(during.touches.filter((t) => t.held).length, 1, 'one finger down');
    await fingerUp(0);
    await frames(2);
    const after = (await state()).player;
    assert.ok(dir * (after.x - before.x) > 10, `player x went from ${before.x} to ${after.x}, dragging ${dir > 0 ? 'right' : 'left'}`);
    assert.ok(Math.abs(after.y - before.y) < 3, `a sideways drag kept y (${before.y} -> ${after.y})`);
    const still = (await state()).player;
    await frames(10);
    const later = (await state()).player;
    assert.deepEqual([later.x, later.y], [still.x, still.y], 'the player stops when the finger lifts');
    report.moved = Math.round(after.x - before.x);
    await shot('3-after-drag');
  });

  await step('a second finger holds the action button while the first steers', async () => {
    const L = await layout();
    const J = joystickCentre(L);
    const far = 100 * L.screen_width / L.overlay_w;
    const action = L.regions.find((r) => r.key === 32);
    assert.ok(action, 'the level has an action button region');
    const A = overlayToScreen(L, action.x + action.w / 2, action.y + action.h / 2);
    const before = (await state()).player;
    const tiles = await page.evaluate(() => window.tessarine.tiles());
    const col = Math.floor((before.x - tiles.x0) / 32), row = Math.floor((before.y - tiles.y0) / 32);
    const dy = tiles.rows[row + 1][col] !== '#' ? 1 : -1;
    await fingerDown(0, J);
    await fingerMove(0, [J[0], J[1] + dy * far]);
    await frames(5);
    await fingerDown(1, A);
    await frames(10);
    const both = await layout();
    const mid = (await state()).player;
    const held = both.touches.filter((t) => t.held);
    assert.equal(held.length, 2, `two fingers reach the game: ${JSON.stringify(both.touches)}`);
    assert.ok(both.keys_held.includes(32), `the action key is held by the second finger: ${both.keys_held}`);
    const [jx, jy] = [both.touches[0].x, both.touches[0].y];
    assert.ok(Math.abs(jx - J[0]) < 4 && Math.abs(jy - (J[1] + dy * far)) < 4, 'the first finger is still touch 0, on the joystick');
    await frames(10);
    const after = (await state()).player;
    assert.ok(dy * (after.y - mid.y) > 5, `the player kept moving while the button was held (${mid.y} -> ${after.y})`);
    await fingerUp(1);
    await frames(3);
    assert.ok(!(await layout()).keys_held.includes(32), 'lifting the second finger releases the action key');
    await fingerUp(0);
  });

  await step('a two-finger pinch zooms the view', async () => {
    const L = await layout();
    const cx = L.screen_width / 2, cy = L.screen_height / 2;
    const before = (await state()).view;
    await fingerDown(0, [cx - 100, cy]);
    await fingerDown(1, [cx + 100, cy]);
    for (let d = 100; d <= 400; d += 30) {
      await fingerMove(0, [cx - d, cy]);
      await fingerMove(1, [cx + d, cy]);
      await page.waitForTimeout(20);
    }
    await frames(10);
    await fingerUp(1);
    await fingerUp(0);
    await frames(5);
    const after = (await state()).view;
    assert.ok(after.w < before.w - 1, `spreading two fingers zooms in (view ${before.w} -> ${after.w} wide)`);
    await shot('4-after-pinch');
  });

  await step('walking level 1 to the finish marks it finished', async () => {
    // Start afresh so the pinch and drags above do not matter.
    const moved = await state();
    await page.keyboard.press('Control+r');  // the restart key; R alone does nothing on a desktop
    await frames(45);
    const s0 = await state();
    assert.ok(s0.frame !== undefined && s0.screen === 'level1', `still in level 1 after the restart: ${s0.screen}`);
    assert.ok(s0.player && (s0.player.x !== moved.player?.x || s0.player.y !== moved.player?.y || s0.view.w !== moved.view.w),
              `the restart put the level back: ${JSON.stringify(moved.player)} -> ${JSON.stringify(s0.player)}`);
    const tiles = await page.evaluate(() => window.tessarine.tiles());
    const route = planWalk(tiles, [s0.player.x, s0.player.y]);
    assert.ok(route, `level 1 has a walkable route to its finish:\n${tiles.rows.join('\n')}`);
    const t0 = Date.now();
    const end = await walk(corners(route));
    report.walkMs = Date.now() - t0;
    assert.ok(end.player === null || end.player.playerState === 8, `the player stands on the finish: ${JSON.stringify(end.player)}`);
    await waitFor('the progress to be saved', () => {
      const s = window.tessarine.state();
      return s.finished_levels[0] === 1 && window.tessarine.storage.pending === 0 && window.tessarine.storage.syncs > 1;
    });
    await frames(30);
    await shot('5-level1-finished');
  });

  await step('after a reload the level select shows level 1 finished', async () => {
    await page.reload({ waitUntil: 'load' });
    await waitFor('the game to start again', () => window.tessarine && window.tessarine.state(), undefined, 30000);
    await waitScreen('mainmenu', 30000);
    const s = await state();
    assert.equal(s.finished_levels[0], 1, 'the progress file came back from browser storage');
    await frames(40);
    await tapRegion(87);
    await waitScreen('levels');
    await frames(5);
    const L = await layout('goto_room', 'room_nr');
    const buttons = new Map(L.pieces.map((p) => [p.room_nr, p]));
    assert.equal(buttons.size, 70, 'seventy level buttons');
    assert.equal(buttons.get(1).frame, 1, 'level 1 shows the finished look');
    for (let n = 2; n <= 70; n++) assert.equal(buttons.get(n).frame, 2, `level ${n} shows the unfinished look`);
    await shot('6-level-select');
  });

  await step('the phone\'s Back gesture returns from the level select to the main menu', async () => {
    const url = page.url();
    await page.goBack();
    await waitScreen('mainmenu', 5000);
    assert.equal(page.url(), url, 'the page stayed');
  });

  await step('the settings file written on leaving the settings screen is read back after a reload', async () => {
    const readSettings = () => page.evaluate(() => {
      try {
        return Module.FS.readFile('/persist/tessarine_settings.sav', { encoding: 'utf8' });
      } catch {
        return null;
      }
    });
    assert.equal(await readSettings(), null, 'no settings file before the first save');
    await frames(40);
    await tapRegion(69);
    await waitScreen('settings');
    await frames(10);
    await page.goBack(); // the Back key on the settings screen saves the settings
    await waitScreen('mainmenu', 5000);
    await waitFor('the settings to be written back', () => window.tessarine.storage.pending === 0);
    const written = await readSettings();
    assert.ok(written, 'the settings file exists');
    const lines = written.trim().split('\n');
    assert.equal(lines.length, 9, `nine settings: ${JSON.stringify(written)}`);
    await page.reload({ waitUntil: 'load' });
    await waitScreen('mainmenu', 30000);
    assert.equal(await readSettings(), written, 'the same file after a reload');
    const L = await layout();
    const fields = ['multiplyer', 'gui_multiplyer', 'joystickStableX', 'joystickStableY', null, 'actionButtonX', 'actionButtonY', 'soundfx', 'music'];
    fields.forEach((f, i) => {
      if (f) assert.ok(Math.abs(L[f] - Number(lines[i])) < 0.006, `${f} read back as ${L[f]}, file line ${i + 1} says ${lines[i]}`);
    });
  });

  await step('turning the phone upright keeps the picture\'s shape', async () => {
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await page.waitForTimeout(300);
    await frames(5);
    const c = await page.evaluate(() => { const e = document.getElementById('canvas'); return [e.width, e.height]; });
    assert.deepEqual(c, [PHONE.height * PHONE.scale, PHONE.width * PHONE.scale], 'the canvas follows the screen');
    const s = await layout();
    assert.deepEqual([s.screen_width, s.screen_height], [PHONE.width * PHONE.scale, PHONE.height * PHONE.scale],
      'the game keeps its landscape size and letterboxes');
    const hint = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    assert.notEqual(hint, 'none', 'upright, the page asks to turn the phone');
    await shot('7-upright');
    // Touches still land where the letterboxed picture shows the button.
    await frames(40);
    await tapRegion(87);
    await waitScreen('levels');
    await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
    await page.waitForTimeout(300);
    const back = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    assert.equal(back, 'none', 'sideways, the hint is gone');
    await page.goBack();
    await waitScreen('mainmenu', 5000);
  });
  await step('a mouse click presses a button too', async () => {
    await waitScreen('mainmenu');
    await frames(40);
    const L = await layout();
    const r = L.regions.find((q) => q.key === 87);
    const [x, y] = await toPage(...overlayToScreen(L, r.x + r.w / 2, r.y + r.h / 2));
    await page.mouse.move(x, y);
    await page.mouse.down();
    await frames(3);
    await page.mouse.up();
    await waitScreen('levels');
    await page.goBack();
    await waitScreen('mainmenu', 5000);
  });

  await step('after one visit the game starts and plays level 1 with no network', async () => {
    await waitFor('the offline copy', () => window.tessarine.offline.ready && window.tessarine.arriving() === 0, undefined, 60000);
    const kept = await page.evaluate(async () => {
      const keys = await caches.keys();
      const cache = await caches.open(keys.find((k) => k.startsWith('tessarine-')));
      return { keys, files: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort() };
    });
    assert.equal(kept.keys.filter((k) => k.startsWith('tessarine-')).length, 1, `one copy: ${kept.keys}`);
    for (const f of ['index.html', 'tessarine.wasm', 'tessarine-start.data', 'tessarine-later.data', 'tessarine-music.data']) {
      assert.ok(kept.files.includes(f), `${f} is kept: ${kept.files}`);
    }
    server.offline = true;
    await context.setOffline(true);
    const answered = server.answered;
    try {
      await page.reload({ waitUntil: 'load' });
      await waitScreen('mainmenu', 30000);
      await waitFor('every part of the data', () => window.tessarine.arriving() === 0 && window.tessarine.times.musicLoaded, undefined, 20000);
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'served by the kept copy');
      await frames(40);
      await tapRegion(81);
      await waitScreen('level1');
      await waitFor('the player', () => window.tessarine.state().player !== null);
      await frames(40);
      await page.keyboard.press('Control+r'); // as the walk above: from a fresh start of the level
      await frames(45);
      const s0 = await state();
      const tiles = await page.evaluate(() => window.tessarine.tiles());
      // Level 1 is finished already, so the finish shows as the next-level dialog.
      const end = await walk(corners(planWalk(tiles, [s0.player.x, s0.player.y])), 90000,
        (s) => (s.pieces.next_level_dialog || 0) > 0 || (s.player && s.player.playerState === 8));
      await waitFor('the next-level dialog', () => (window.tessarine.state().pieces.next_level_dialog || 0) > 0);
      assert.equal(end.screen, 'level1', 'the player reached the finish offline');
      assert.equal(server.answered, answered, `the server answered nothing meanwhile (${server.refused} refused)`);
      await shot('9-offline-level1-finished');
    } finally {
      server.offline = false;
      await context.setOffline(false);
    }
    await page.goto(BASE, { waitUntil: 'load' });
    await waitScreen('mainmenu', 30000);
  });

  await step('without browser storage the game still starts', async () => {
    const bare = await context.newPage();
    const errors = [];
    bare.on('pageerror', (e) => errors.push(e.message));
    await bare.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }));
    try {
      await bare.goto(BASE, { waitUntil: 'load' });
      await bare.waitForFunction(() => {
        const s = window.tessarine && window.tessarine.state();
        return s && s.screen === 'mainmenu' && s.frame > 30;
      }, undefined, { timeout: 30000, polling: 50 });
      const storage = await bare.evaluate(() => window.tessarine.storage);
      assert.equal(storage.mounted, false, 'no browser storage was mounted');
      assert.deepEqual(errors, [], 'no page errors');
    } finally {
      await bare.close();
    }
  });
  await step('quitting from the main menu offers a new start', async () => {
    await waitScreen('mainmenu');
    await frames(40);
    await tapRegion(82);
    await waitFor('the game to end', () => !document.getElementById('ended').hidden, undefined, 5000);
    const frame = (await state()).frame;
    await page.waitForTimeout(300);
    assert.equal((await state()).frame, frame, 'no frames run after the end');
    await waitFor('the sound to stop', () => Module.SDL2.audioContext.state === 'suspended', undefined, 3000);
    await shot('8-ended');
    await Promise.all([page.waitForEvent('load'), page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2)]);
    await waitScreen('mainmenu', 30000);
  });
  await step('a new version is fetched while the old one plays and shows at the next start', async () => {
    const ask = (p) => p.evaluate(() => new Promise((ok) => {
      const ch = new MessageChannel();
      ch.port1.onmessage = (e) => ok(e.data);
      navigator.serviceWorker.controller.postMessage({ type: 'version' }, [ch.port2]);
    }));
    await page.goto(BASE, { waitUntil: 'load' });
    await waitScreen('mainmenu', 30000);
    await waitFor('the offline copy', () => window.tessarine.offline.ready && window.tessarine.arriving() === 0, undefined, 60000);
    const before = await ask(page);
    const sw = fs.readFileSync(path.join(OUT, 'sw.js'), 'utf8');
    assert.ok(sw.includes(`'${before}'`), `the kept copy is this build's (${before})`);
    served['/sw.js'] = { type: 'text/javascript; charset=utf-8', body: sw.replace(`'${before}'`, "'next-version'") };
    try {
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      for (let t0 = Date.now(); (await ask(page)) !== 'next-version'; await page.waitForTimeout(100)) {
        assert.ok(Date.now() - t0 < 60000, 'the new version was fetched within a minute');
      }
      // The old version plays on, from its own copy.
      const frame = (await state()).frame;
      await tapRegion(87);
      await waitScreen('levels');
      assert.ok((await state()).frame > frame, 'the game runs on');
      const keys = await page.evaluate(() => caches.keys());
      assert.deepEqual(keys.filter((k) => k.startsWith('tessarine-')), [`tessarine-${before}`, 'tessarine-next-version'],
        'the old copy stays while its version may still play');
      // The next start: the game's page closed, then opened again.
      const next = await context.newPage();
      await page.close();
      await next.goto(BASE, { waitUntil: 'load' });
      await next.waitForFunction(() => window.tessarine?.state()?.screen === 'mainmenu', undefined, { timeout: 30000, polling: 50 });
      assert.equal(await ask(next), 'next-version', 'the next start is the new version');
    } finally {
      delete served['/sw.js'];
    }
  });
} catch {
  // reported by step()
} finally {
  const parts = ['tessarine.wasm', 'tessarine.js', 'tessarine-start.data', 'tessarine-later.data', 'tessarine-music.data'];
  report.rawKiB = Math.round(parts.map((f) => fs.statSync(path.join(OUT, f)).size).reduce((a, b) => a + b, 0) / 1024);
  report.sentKiB = Math.round(parts.map(sentSize).reduce((a, b) => a + b, 0) / 1024);
  fs.writeFileSync(path.join(ARTIFACTS, 'console.log'), consoleLines.join('\n') + '\n');
  fs.writeFileSync(path.join(ARTIFACTS, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  console.log(`report: ${JSON.stringify(report)}`);
  if (pageErrors.length) {
    failed = true;
    console.log(`FAIL page errors:\n  ${pageErrors.join('\n  ')}`);
  }
  await closeBrowser();
  server.close();
  console.log(`screenshots in ${ARTIFACTS}`);
}
process.exit(failed ? 1 : 0);
