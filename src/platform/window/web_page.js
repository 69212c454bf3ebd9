// The page's side of the game's window in a browser (browser.cpp starts it once the window is
// open):
// - sound: browsers hold every audio context until a gesture that counts as the player's own.
//   Chromium does not count touchstart (SDL's own resume listens for it), so every context the
//   game made is resumed on touchend, pointerup, click and keydown until all run, and again once
//   the page is shown after the browser suspended them in the background;
// - the screen's safe area (a notch, rounded corners), read from env(safe-area-inset-*) whenever
//   the page's size changes, for the UI's corners;
// - a phone held upright: the page covers the game and asks to be turned, and the game stays away
//   (its level paused, nothing drawn) until it is;
// - the controls the device has to begin with: a touch screen when it has no fine pointer.
(function () {
  var contexts = [];
  // Every audio context made from here on is kept track of, whichever library makes it.
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Native = typeof window !== 'undefined' && window[name];
    if (!Native) return;
    var Tracked = function (options) {
      var context = new Native(options);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = Native.prototype;
    window[name] = Tracked;
  });
  Module['audioContexts'] = contexts;

  var gestures = ['touchend', 'pointerup', 'click', 'keydown'];
  var armed = false;
  function running() {
    return contexts.length > 0 && contexts.every(function (c) { return c.state === 'running' || c.state === 'closed'; });
  }
  function resumeAll() {
    contexts.forEach(function (c) {
      if (c.state === 'suspended') c.resume().then(function () { if (running()) disarm(); }, function () {});
    });
    if (running()) disarm();
  }
  function arm() {
    if (armed) return;
    armed = true;
    gestures.forEach(function (g) { document.addEventListener(g, resumeAll, true); });
  }
  function disarm() {
    if (!armed) return;
    armed = false;
    gestures.forEach(function (g) { document.removeEventListener(g, resumeAll, true); });
  }
  arm();
  document.addEventListener('visibilitychange', function () {
    if (document.hidden || running()) return;
    arm();
    resumeAll();  // a page that had its gesture before may run again without another
  });

  Module['watchPage'] = function () {
    var upright = matchMedia(Module['uprightQuery'] || '(orientation: portrait) and (pointer: coarse)');
    var away = Module['_game_page_upright'];
    var tell = function () { away(upright.matches ? 1 : 0); };
    if (upright.addEventListener) upright.addEventListener('change', tell);
    else upright.addListener(tell);
    tell();

    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    var insets = function () {
      var s = getComputedStyle(probe);
      Module['_game_set_safe_insets'](parseFloat(s.paddingLeft) || 0, parseFloat(s.paddingRight) || 0,
                                      parseFloat(s.paddingBottom) || 0, parseFloat(s.paddingTop) || 0);
    };
    window.addEventListener('resize', insets);
    window.addEventListener('orientationchange', insets);
    insets();

    // Touch when the device has no fine pointer at all; the window follows the player from here.
    return matchMedia('(any-pointer: fine)').matches ? 0 : 1;
  };
})();
