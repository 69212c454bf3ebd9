// Automated checks of the web build, loaded by index.html when the page's address has ?check=NAME.
// Each check drives the game as a player would (touch events on the canvas) and writes one line
// into <pre id="check">: "NAME: ok ..." or "NAME: failed ...", which it also posts to the server.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const name = params.get('check');
  // A script's tap is not a trusted gesture, so the browser keeps the sound held whatever the page
  // does; what the check can see is that the first tap asks for the sound to start.
  let resumes = 0;
  if (window.AudioContext) {
    const resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function () { resumes++; return resume.call(this); };
  }
  const out = document.createElement('pre');
  out.id = 'check';
  out.textContent = name + ': failed: the game drew no frame';
  document.documentElement.appendChild(out);
  // The result goes into the page and to the server that serves it (tests/web/run_checks.py).
  const report = (ok, text) => {
    out.textContent = name + ': ' + (ok ? 'ok ' : 'failed: ') + text;
    fetch('check-result', { method: 'POST', body: out.textContent }).catch(() => {});
  };

  const call = (fn, type, types, args) => Module.ccall(fn, type, types, args);
  const frames = (n) => new Promise((done) => {
    const next = () => (n-- > 0 ? requestAnimationFrame(next) : done());
    next();
  });
  async function until(test, limitFrames) {
    for (let i = 0; i < limitFrames; i++) {
      if (test()) return true;
      await frames(1);
    }
    return test();
  }

  // A finger down on the canvas at page point (x, y), held for a few frames, then lifted.
  async function tap(x, y) {
    const canvas = Module.canvas;
    const r = canvas.getBoundingClientRect();
    const touch = new Touch({ identifier: 1, target: canvas, clientX: r.left + x, clientY: r.top + y,
                              pageX: r.left + x, pageY: r.top + y, radiusX: 4, radiusY: 4, force: 1 });
    const send = (type, list) => canvas.dispatchEvent(new TouchEvent(type, {
      touches: list, targetTouches: list, changedTouches: [touch], bubbles: true, cancelable: true }));
    send('touchstart', [touch]);
    await frames(3);
    send('touchend', []);
  }

  const checks = {
    // The canvas as the game drew it some frames after the first, posted to the server as a PNG
    // (read inside the frame, before the browser shows and clears it).
    async shot() {
      const wanted = Number(params.get('frames') || 30);
      let seen = 0;
      const png = await new Promise((done) => {
        Module.onFrame = () => {
          if (++seen < wanted) return;
          Module.onFrame = null;
          done(Module.canvas.toDataURL('image/png'));
        };
      });
      const file = params.get('file') || 'shot.png';
      const answer = await fetch('check-shot?file=' + encodeURIComponent(file), { method: 'POST', body: png });
      const css = Module.canvas.getBoundingClientRect();
      report(answer.ok, file + ' after ' + wanted + ' frames of ' + call('game_active_scene', 'string', [], []) +
             ', ' + Module.canvas.width + 'x' + Module.canvas.height + ' pixels on ' + Math.round(css.width) +
             'x' + Math.round(css.height) + ' at pixel ratio ' + devicePixelRatio);
    },

    // The front menu is on screen; the page reports how long it took.
    async menu() {
      report(true, 'first frame after ' + Math.round(Module.firstFrameMs) + ' ms, scene ' +
             call('game_active_scene', 'string', [], []));
    },

    // A tap on a menu button goes through the touch input to the button, which changes the scene.
    async tap() {
      // The front menu's Play opens the map panel; its Dry card loads the next scene.
      const paths = (params.get('buttons') || 'Canvas/Main/Play,Canvas/Scenes/Card/Dry').split(',');
      const before = call('game_active_scene', 'string', [], []);
      const soundBefore = Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';
      resumes = 0;
      const taps = [];
      for (const path of paths) {
        const onScreen = await until(() => call('game_locate', 'string', ['string'], [path]) !== '', 300);
        if (!onScreen) return report(false, path + ' is not on screen in ' + before + ' after ' + taps.join(', '));
        const [x, y] = call('game_locate', 'string', ['string'], [path]).split(' ').map(Number);
        await tap(x, y);
        taps.push(path + ' at ' + Math.round(x) + ',' + Math.round(y));
        await frames(20);  // panels animate in
      }
      const changed = await until(() => call('game_active_scene', 'string', [], []) !== before, 600);
      const after = call('game_active_scene', 'string', [], []);
      // Browsers hold a page's sound until the first tap; SDL asks for it to start on that tap.
      report(changed && soundBefore === 'suspended' && resumes > 0, 'tapped ' + taps.join(', ') + ': ' +
             before + ' -> ' + after + '; sound ' + soundBefore + ' before, ' + resumes +
             ' request(s) to start it on the taps');
    },

    // A value saved before a reload is there after it: saved, written to IndexedDB, page reloaded.
    async reload() {
      const key = 'coins';
      const phase = sessionStorage.getItem('check-reload');
      if (!phase) {
        const value = 1000 + Math.floor(Math.random() * 9000);
        sessionStorage.setItem('check-reload', String(value));
        const landed = new Promise((done) => { Module.onSavesPersisted = done; });
        if (!call('game_save_pref_int', 'number', ['string', 'number'], [key, value]))
          return report(false, 'the store did not save ' + key);
        if (!(await landed)) return report(false, 'the save did not reach IndexedDB');
        location.reload();
        return;
      }
      sessionStorage.removeItem('check-reload');
      const seen = call('game_pref_int', 'number', ['string', 'number'], [key, -1]);
      report(seen === Number(phase), key + ' saved as ' + phase + ' before the reload, ' + seen + ' after it');
    },

    // A page sent to the background saves what was not saved yet, and pauses.
    async hidden() {
      const value = 1000 + Math.floor(Math.random() * 9000);
      call('game_set_pref_int', null, ['string', 'number'], ['coins', value]);
      const landed = new Promise((done) => { Module.onSavesPersisted = done; });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      const saved = await Promise.race([landed, new Promise((done) => setTimeout(() => done(null), 5000))]);
      const [before] = call('game_frame_cost', 'string', [], []).split(' ').map(Number);
      await new Promise((done) => setTimeout(done, 500));
      const [after] = call('game_frame_cost', 'string', [], []).split(' ').map(Number);
      const paused = Module.log.some((line) => line.includes('saved and paused'));
      report(saved === true && paused && after === before,
             'coins ' + value + (saved ? ' reached IndexedDB' : ' did not reach IndexedDB') + ', ' +
             (paused ? 'paused' : 'not paused') + ', ' + (after - before) + ' frames drawn while hidden');
    },

    // The service worker has kept every file of the build for the next visit.
    async offline() {
      await navigator.serviceWorker.ready;
      let kept = null;
      for (let i = 0; i < 100 && !kept; i++) {
        const names = (await caches.keys()).filter((n) => n.startsWith('mission-strike-'));
        if (names.length && (await (await caches.open(names[0])).match('game.wasm'))) kept = names[0];
        else await new Promise((done) => setTimeout(done, 100));
      }
      report(Boolean(kept), kept ? 'the files are kept in ' + kept : 'no copy of the files was kept');
    },

    // A value saved in an earlier visit (another browser run on the same profile) is still there.
    async load() {
      const seen = call('game_pref_int', 'number', ['string', 'number'], ['coins', -1]);
      report(String(seen) === params.get('expect'), 'coins ' + seen + ', expected ' + params.get('expect'));
    },

    // The mean cost of a frame of the running scene, over some seconds of play.
    async frames() {
      await frames(Number(params.get('frames') || 300));
      const [count, ms] = call('game_frame_cost', 'string', [], []).split(' ').map(Number);
      report(count > 0, count + ' frames, ' + ms.toFixed(2) + ' ms per frame in ' +
             call('game_active_scene', 'string', [], []) + ' at ' + Module.canvas.width + 'x' +
             Module.canvas.height);
    },
  };

  document.addEventListener('game-failed', (event) => report(false, 'the page says: ' + event.detail));
  document.addEventListener('game-first-frame', () => {
    const check = checks[name];
    if (!check) return report(false, 'no check named ' + name);
    check().catch((e) => report(false, String(e && e.stack || e)));
  });
})();
