// The phone build's frame, measured in the page (bench/web_frame.py serves it as the page's
// check.js): with the 3D view's resolution set as asked (?scale=0 for the automatic mode, else a
// share of the screen's), a warm-up while the automatic mode settles, then the frames' wall time
// (from one animation frame to the next, what a player sees; the GPU's work included, since a
// browser whose GPU falls behind gives fewer frames) and the page's own CPU time per frame.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const post = (text) => fetch('frame-result', { method: 'POST', body: text }).catch(() => {});
  const call = (fn, type, types, args) => Module.ccall(fn, type, types, args);
  const frame = () => new Promise((done) => requestAnimationFrame(done));
  // An older build, measured beside this one, has no say over the resolution: it draws at 100%.
  const has = (fn) => typeof Module['_' + fn] === 'function';
  async function run() {
    if (has('game_set_scene_scale'))
      call('game_set_scene_scale', null, ['number'], [Number(params.get('scale') || 0)]);
    const warm = Number(params.get('warm') || 6) * 1000, span = Number(params.get('seconds') || 10) * 1000;
    const start = performance.now();
    while (performance.now() - start < warm) await frame();
    const [count0, mean0] = call('game_frame_cost', 'string', [], []).split(' ').map(Number);
    const times = [];
    let last = await frame();
    const began = last;
    while (last - began < span) {
      const now = await frame();
      times.push(now - last);
      last = now;
    }
    const [count1, mean1] = call('game_frame_cost', 'string', [], []).split(' ').map(Number);
    const cpu = count1 > count0 ? (mean1 * count1 - mean0 * count0) / (count1 - count0) : 0;
    times.sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    if (params.get('shot')) {
      // The canvas as drawn, read inside a frame (before the browser shows and clears it).
      const png = await new Promise((done) => {
        Module.onFrame = () => { Module.onFrame = null; done(Module.canvas.toDataURL('image/png')); };
      });
      await fetch('frame-shot?file=' + encodeURIComponent(params.get('shot')), { method: 'POST', body: png });
    }
    post(JSON.stringify({
      frames: times.length, mean_ms: mean, median_ms: times[times.length >> 1],
      p95_ms: times[Math.floor(times.length * 0.95)], cpu_ms: cpu,
      drawn_scale: has('game_drawn_scale') ? call('game_drawn_scale', 'number', [], []) : 1,
      canvas: Module.canvas.width + 'x' + Module.canvas.height, ratio: devicePixelRatio,
      scene: call('game_active_scene', 'string', [], []),
    }));
  }
  document.addEventListener('game-first-frame', () => run().catch((e) => post(JSON.stringify({ error: String(e) }))));
  document.addEventListener('game-failed', (e) => post(JSON.stringify({ error: e.detail })));
})();
