// The terminal's bell, seen and heard in the browser: xterm.js announces each BEL, but WeTTY's page
// does nothing with it, so a learner would get no answer to a refused key. coursh-wetty.mjs loads
// this before WeTTY's own script; each bell flashes the terminal and plays a short tone.
(() => {
  let terminal;
  let audio;

  function tone() {
    audio = audio || new AudioContext();
    // A page may play sound only after a key or a click; a learner's key press is one.
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const oscillator = audio.createOscillator();
    const volume = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = 800;
    volume.gain.value = 0.05;
    oscillator.connect(volume).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + 0.12);
  }

  function ring() {
    window.courshBells = (window.courshBells || 0) + 1;
    const screen = document.getElementById('terminal');
    if (screen && screen.animate) {
      screen.animate([{ filter: 'invert(1)' }, { filter: 'none' }], { duration: 150 });
    }
    try {
      tone();
    } catch (ignored) {
      // No sound on this browser: the flash is the bell.
    }
  }

  // WeTTY makes its terminal window.wetty_term; each terminal it makes gets the bell.
  Object.defineProperty(window, 'wetty_term', {
    configurable: true,
    get: () => terminal,
    set: (made) => {
      terminal = made;
      if (made && made.onBell) made.onBell(ring);
    },
  });
})();
