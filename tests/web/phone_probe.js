// Put into every page of the phone checks before its own scripts run: what the checks cannot read
// from the game itself. An analyser listens to everything that reaches an audio context's
// speakers, so a check hears whether the game's sound is more than silence; pointer-lock changes
// and errors and requests for the whole screen are counted.
(function () {
  const taps = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      taps.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };
  const probe = { lockErrors: 0, lockChanges: 0, fullscreenAsks: 0 };
  const fullscreen = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...args) {
    probe.fullscreenAsks++;
    return fullscreen.apply(this, args);
  };
  // The loudest sample of the last 2048 that reached the speakers, 0 to 1.
  probe.loudness = () => {
    const samples = new Float32Array(2048);
    let peak = 0;
    for (const analyser of taps) {
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
    }
    return peak;
  };
  document.addEventListener('pointerlockerror', () => probe.lockErrors++);
  document.addEventListener('pointerlockchange', () => probe.lockChanges++);
  window.phoneProbe = probe;
})();
