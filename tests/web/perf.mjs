// perf.mjs: measures the browser build as a phone held sideways, at full speed and with the
// processor slowed four times like a mid-range phone: for the main menu, level 1 and settings the
// frames per second, WebGL draw calls per frame, the longest frame, the time to the first frame
// and to the bar going, the longest frame after the bar, and what each frame cost the game itself
// (stepping, drawing, presenting: the rest of a frame is the browser's); the same frame figures
// for a one-picture WebGL page drawn in the same run, as the floor for a page that shows a
// picture every frame; the 2 s after a main menu button is tapped (leaving the menu for level 1
// and for the level select); and the main menu's first 30 s after start-up.
//
// First of all, the first load as a first visit (no service worker, nothing cached) over a local
// connection, 10 Mbit/s and 4 Mbit/s with the browser's own throttling (20 ms round trip): the
// bytes received before the first frame (compressed as sent), the first frame, the bar going, and
// when the rest of the data (the later pictures, the effects, the music) is in. Last, the menus'
// frame rate and longest frame after the bar beside the reference page's, as ratios.
//
// Usage: node tests/web/perf.mjs      (needs what e2e.mjs needs; writes perf.json to the artifacts)
// Environment: TESSARINE_WEB_OUT, TESSARINE_WEB_ARTIFACTS, CHROMIUM, PERF_SECONDS (default 4),
// PERF_STARTUP_SECONDS (default 30; 0 leaves it out), PERF_HANDOVER=1 (also the menu from 105 to
// 135 s after start-up, where the first music track hands over to the next), PERF_SWITCH_ONLY=1
// (only the screen changes), PERF_LOAD_ONLY=1 (only the first load).
import fs from 'node:fs';
import path from 'node:path';

import { ARTIFACTS, launchPhone, serveBuild } from './setup.mjs';

// One full-display picture with blending, drawn every frame: the floor for the game's page.
const REFERENCE = `<!doctype html><meta name="viewport" content="width=device-width,initial-scale=1">
<style>html,body{margin:0;height:100%;background:#000}canvas{display:block;width:100vw;height:100vh}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl', { alpha: false });
const vs = gl.createShader(gl.VERTEX_SHADER);
gl.shaderSource(vs, 'attribute vec2 p; varying vec2 t; void main(){ t = p * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }');
gl.compileShader(vs);
const fs = gl.createShader(gl.FRAGMENT_SHADER);
gl.shaderSource(fs, 'precision mediump float; varying vec2 t; uniform sampler2D s; void main(){ gl_FragColor = texture2D(s, t); }');
gl.compileShader(fs);
const pr = gl.createProgram(); gl.attachShader(pr, vs); gl.attachShader(pr, fs); gl.linkProgram(pr); gl.useProgram(pr);
const b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1,-1, 1,-1, -1,1, 1,1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
const px = new Uint8Array(1024 * 512 * 4); for (let i = 0; i < px.length; i++) px[i] = (i * 2654435761) >>> 24;
const tx = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, tx);
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1024, 512, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
function frame() { gl.clear(gl.COLOR_BUFFER_BIT); gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script>`;

const { server, base: BASE } = await serveBuild({ '/reference.html': REFERENCE });

// --- the browser ---------------------------------------------------------------------------------
// Sound plays without a touch, so the music runs as on a phone that was tapped.
// Every load is a first visit: no service worker serves the page from its copy.
const { context, page, cdp, close: closeBrowser } = await launchPhone(['--autoplay-policy=no-user-gesture-required'],
  { serviceWorkers: 'block' });
const SECONDS = Number(process.env.PERF_SECONDS || 4);

// Counts WebGL draw calls and timestamps every displayed frame, on every page.
await context.addInitScript(() => {
  const p = (window.__perf = { draws: 0, gaps: [], draws_per_frame: [], shown: [], last: undefined });
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const m of ['drawArrays', 'drawElements']) {
      const f = C.prototype[m];
      C.prototype[m] = function (...a) {
        p.draws++;
        return f.apply(this, a);
      };
    }
  }
  function tick(t) {
    if (p.last !== undefined) {
      p.gaps.push(t - p.last);
      p.draws_per_frame.push(p.draws);
      if (p.shown.length < 20000) p.shown.push(t);
    }
    p.draws = 0;
    p.last = t;
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
});

function median(v) {
  if (!v.length) return 0;
  const s = [...v].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// Frame figures over SECONDS of wall time from now.
async function measure() {
  await page.evaluate(() => {
    window.__perf.gaps = [];
    window.__perf.draws_per_frame = [];
  });
  const steps0 = await page.evaluate(() => window.tessarine?.state()?.frame ?? null);
  await page.waitForTimeout(SECONDS * 1000);
  const r = await page.evaluate(() => ({ gaps: window.__perf.gaps, draws: window.__perf.draws_per_frame,
    steps: window.tessarine?.state()?.frame ?? null }));
  const drawn = r.draws.filter((d) => d > 0);
  const total = r.gaps.reduce((a, b) => a + b, 0) / 1000;
  return {
    fps: +(drawn.length / Math.max(total, 1e-6)).toFixed(1),
    game_steps_per_s: steps0 === null ? null : +((r.steps - steps0) / SECONDS).toFixed(1),
    draws_per_frame: median(drawn),
    longest_frame_ms: +Math.max(0, ...r.gaps).toFixed(1),
    median_frame_ms: +median(r.gaps).toFixed(1),
  };
}

const round = (v) => +v.toFixed(1);

// Opens a screen and waits for the bar to go; the page's clock at that moment, and its times.
async function open(screen) {
  await page.goto(`${BASE}?screen=${screen}&seed=1`);
  // A build without `barHidden` hid the bar at its first frame.
  await page.waitForFunction(() => {
    const t = window.tessarine?.times;
    return t && ('barHidden' in t ? t.barHidden : t.firstFrame);
  }, null, { timeout: 120000, polling: 16 });
  return page.evaluate(() => window.tessarine.times);
}

// Displayed frames and the game's own cost of each, from `from` to `to` on the page's clock.
async function framesBetween(from, to) {
  const r = await page.evaluate(([a, b]) => ({
    shown: window.__perf.shown.filter((t) => t >= a && t <= b),
    last_before: window.__perf.shown.filter((t) => t < a).pop(),
    game: window.tessarine.frames ? window.tessarine.frames(a).filter((f) => f[0] <= b) : [],
  }), [from, to]);
  const times = r.last_before === undefined ? r.shown : [r.last_before, ...r.shown];
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  const work = r.game.map((f) => f[1]);
  return {
    longest_frame_ms: round(Math.max(0, ...gaps)),
    frames_over_50ms: gaps.filter((g) => g > 50.5).length,
    game_work_median_ms: work.length ? round(median(work)) : null,
    game_work_worst_ms: work.length ? round(Math.max(...work)) : null,
  };
}

// Taps the on-screen region that holds `key` (a main menu button), as a finger would.
async function tapRegion(key) {
  const [x, y] = await page.evaluate((k) => {
    const L = window.tessarine.layout('', '');
    const r = L.regions.find((q) => q.key === k);
    const c = document.getElementById('canvas').getBoundingClientRect();
    const [w, h] = window.tessarine.size;
    const s = Math.min(c.width / w, c.height / h);
    const sx = (r.x + r.w / 2) * L.screen_width / L.overlay_w, sy = (r.y + r.h / 2) * L.screen_height / L.overlay_h;
    return [c.left + (c.width - w * s) / 2 + sx * s, c.top + (c.height - h * s) / 2 + sy * s];
  }, key);
  const p = { x, y, id: 0, radiusX: 4, radiusY: 4, force: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [p] });
}

// A change of screen: the main menu settled, then one of its buttons tapped; the frames of the
// 2 s from the tap, which take in leaving the menu and the new screen's first frames.
async function screenChange(rate, key, to) {
  await open('mainmenu');
  await page.waitForTimeout(2000);
  const at = await page.evaluate(() => performance.now());
  await tapRegion(key);
  await page.waitForFunction((n) => window.tessarine.state()?.screen === n, to, { timeout: 20000, polling: 16 });
  await page.waitForTimeout(Math.max(0, at + 2000 - (await page.evaluate(() => performance.now()))));
  return { cpu_slowdown: rate, page: `screen change: mainmenu -> ${to} (tap)`, ...(await framesBetween(at, at + 2000)) };
}

// The main menu opened as on a first visit over a connection of `mbit` Mbit/s (0: unthrottled).
async function firstLoad(mbit) {
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const rate = mbit ? (mbit * 1e6) / 8 : -1;
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: mbit ? 20 : 0, downloadThroughput: rate, uploadThroughput: rate });
  try {
    await page.goto(`${BASE}?seed=1`);
    await page.waitForFunction(() => window.tessarine?.times?.firstFrame, null, { timeout: 180000, polling: 16 });
    await page.waitForFunction(() => {
      const t = window.tessarine.times;
      return ('barHidden' in t ? t.barHidden : true) && (!('musicLoaded' in t) || t.musicLoaded);
    }, null, { timeout: 180000, polling: 50 });
    return await page.evaluate((m) => {
      const t = window.tessarine.times;
      const nav = performance.getEntriesByType('navigation')[0];
      const res = performance.getEntriesByType('resource');
      const by = (when) => nav.transferSize + res.filter((e) => e.responseEnd <= when).reduce((a, e) => a + e.transferSize, 0);
      const kib = (b) => Math.round(b / 1024);
      return {
        page: 'first load: main menu', connection: m ? `${m} Mbit/s` : 'localhost',
        kib_before_first_frame: kib(by(t.firstFrame)), first_frame_ms: Math.round(t.firstFrame),
        bar_hidden_ms: Math.round(t.barHidden ?? t.firstFrame),
        all_data_in_ms: t.musicLoaded ? Math.round(t.musicLoaded) : Math.round(t.firstFrame),
        kib_in_all: kib(by(Infinity)),
        before_first_frame: res.filter((e) => e.responseEnd <= t.firstFrame).map((e) => e.name.split('/').pop()).join(' '),
      };
    }, mbit);
  } finally {
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  }
}

const results = [];
const SWITCH_ONLY = process.env.PERF_SWITCH_ONLY === '1';
const LOAD_ONLY = process.env.PERF_LOAD_ONLY === '1';
if (!SWITCH_ONLY) for (const mbit of [0, 10, 4]) results.push(await firstLoad(mbit));
for (const rate of SWITCH_ONLY || LOAD_ONLY ? [] : [1, 4]) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(BASE + 'reference.html');
  await page.waitForTimeout(500);
  results.push({ cpu_slowdown: rate, page: 'reference (one picture, WebGL)', ...(await measure()) });
  for (const screen of ['mainmenu', 'level1', 'settings']) {
    const t = await open(screen);
    const bar = t.barHidden ?? t.firstFrame;
    // The frames right after the bar: the first two seconds.
    await page.waitForTimeout(2000);
    const early = await framesBetween(bar, bar + 2000);
    const m = await measure();
    results.push({ cpu_slowdown: rate, page: screen, ...m,
      first_frame_ms: Math.round(t.firstFrame ?? t.started), bar_hidden_ms: Math.round(bar),
      longest_frame_after_bar_ms: early.longest_frame_ms, frames_over_50ms_after_bar: early.frames_over_50ms,
      game_work_after_bar_median_ms: early.game_work_median_ms, game_work_after_bar_worst_ms: early.game_work_worst_ms });
  }
}

for (const rate of LOAD_ONLY ? [] : [1, 4]) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  results.push(await screenChange(rate, 81, 'level1'));
  results.push(await screenChange(rate, 87, 'levels'));
}

// A longer look at the main menu: the first 30 s after start-up, and a music handover.
const STARTUP = SWITCH_ONLY || LOAD_ONLY ? 0 : Number(process.env.PERF_STARTUP_SECONDS ?? 30);
const HANDOVER = !SWITCH_ONLY && !LOAD_ONLY && process.env.PERF_HANDOVER === '1';
for (const rate of STARTUP > 0 || HANDOVER ? [1, 4] : []) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const t = await open('mainmenu');
  const bar = t.barHidden ?? t.firstFrame;
  const windows = [];
  if (STARTUP > 0) windows.push(['first ' + STARTUP + ' s after start-up', t.pageStart, t.pageStart + STARTUP * 1000]);
  if (HANDOVER) windows.push(['music handover (105-135 s)', t.pageStart + 105000, t.pageStart + 135000]);
  for (const [what, from, to] of windows) {
    await page.waitForTimeout(Math.max(0, to - (await page.evaluate(() => performance.now()))));
    results.push({ cpu_slowdown: rate, page: 'mainmenu, ' + what, ...(await framesBetween(Math.max(from, bar), to)) });
  }
}
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
// Each screen beside the reference page measured at the same processor speed.
for (const r of results) {
  const ref = results.find((q) => q.cpu_slowdown === r.cpu_slowdown && q.page.startsWith('reference'));
  if (!ref || r === ref || !r.fps) continue;
  r.fps_ratio = +(r.fps / ref.fps).toFixed(2);
  if (r.longest_frame_after_bar_ms) r.longest_after_bar_ratio = +(r.longest_frame_after_bar_ms / ref.longest_frame_ms).toFixed(2);
}
for (const r of results) console.log(JSON.stringify(r));
fs.writeFileSync(path.join(ARTIFACTS, 'perf.json'), JSON.stringify(results, null, 1) + '\n');
await closeBrowser();
server.close();
