// The terminal's bell and its music, seen and heard in the browser. xterm.js announces each BEL,
// but WeTTY's page does nothing with it, so a learner would get no answer to a refused key; and
// coursh plays a course's music as the terminal's Play Sound control (DECPS, CSI volume ; duration
// ; note , ~), which xterm.js does not know. coursh-wetty.mjs loads this before WeTTY's own
// script: each bell flashes the terminal and plays a short tone, and each note of a tune plays as
// a square wave, in order and on time. A page may sound only after the learner's first key or
// click; until then a badge in the corner says so, and notes that come meanwhile are not heard.
// Afterwards the badge turns the music off and on again.
(() => {
  // The terminal's notes 1 to 25 are C5 to C7: note 1 is 523.25 Hz, a semitone a step.
  const kLowestNoteHz = 523.25;
  const kHighestNote = 25;
  // Volume 7 of the control is this gain; a square wave is loud, and learners wear headphones.
  const kLoudestGain = 0.12;
  // A note fades in and out this fast, so it starts and ends without a click.
  const kFadeSeconds = 0.004;
  // A tune starts this long after its first note arrives, so that a later note the network holds
  // up for less than this still plays on time, right after the one before it.
  const kLeadSeconds = 0.15;

  let terminal;
  let audio;
  let allowed = false;
  let musicOn = true;
  // Where the next note starts on the audio clock: notes that come early wait their turn, as a
  // terminal plays them one after the other.
  let nextStart = 0;
  let badge;

  // What the page scheduled, for whoever wants to see it: each note with its frequency, volume,
  // start and length on the audio clock, and the notes that came before sound was allowed.
  const played = { notes: [], unheard: 0 };
  window.courshMusic = played;

  function context() {
    audio = audio || new AudioContext();
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    return audio;
  }

  function square(frequency, gain, start, end) {
    const oscillator = audio.createOscillator();
    const volume = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    volume.gain.setValueAtTime(0, start);
    volume.gain.linearRampToValueAtTime(gain, start + kFadeSeconds);
    volume.gain.setValueAtTime(gain, Math.max(start + kFadeSeconds, end - kFadeSeconds));
    volume.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(volume).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(end);
  }

  function tone() {
    context();
    square(800, 0.05, audio.currentTime, audio.currentTime + 0.12);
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

  function number(param) {
    const value = Array.isArray(param) ? param[0] : param;
    return Number.isInteger(value) ? value : 0;
  }

  // CSI volume ; duration ; note ; note ... , ~: each note for the duration, in 32nds of a second;
  // volume 0 or note 0 is a silence of that length.
  function playSound(params) {
    const volume = Math.min(number(params[0]), 7);
    const seconds = number(params[1]) / 32;
    const notes = params.length > 2 ? params.slice(2).map(number) : [0];
    if (!allowed) {
      played.unheard += notes.length;
      return true;
    }
    try {
      context();
    } catch (ignored) {
      return true;
    }
    for (const note of notes) {
      // After the last note has ended the tune is new, and it starts a lead ahead of now.
      const start = nextStart > audio.currentTime ? nextStart : audio.currentTime + kLeadSeconds;
      nextStart = start + seconds;
      if (!musicOn || volume === 0 || note < 1 || note > kHighestNote || seconds === 0) continue;
      const frequency = kLowestNoteHz * 2 ** ((note - 1) / 12);
      square(frequency, (kLoudestGain * volume) / 7, start, start + seconds);
      played.notes.push({ note, frequency, volume, start, seconds });
    }
    return true;
  }

  function showBadge() {
    if (!badge) return;
    badge.textContent = !allowed ? 'Music starts with your first key or click' : musicOn ? 'Music: on' : 'Music: off';
    badge.title = allowed ? 'Click to turn the course\u2019s music ' + (musicOn ? 'off' : 'on') : '';
  }

  function makeBadge() {
    badge = document.createElement('button');
    badge.id = 'coursh-music';
    badge.type = 'button';
    badge.style.cssText =
      'position:fixed;right:6px;bottom:6px;z-index:10;font:12px sans-serif;padding:2px 6px;' +
      'opacity:0.7;background:#222;color:#ddd;border:1px solid #555;border-radius:4px';
    badge.addEventListener('click', () => {
      if (allowed) musicOn = !musicOn;
      else allow();
      showBadge();
      if (terminal && terminal.focus) terminal.focus();
    });
    document.body.appendChild(badge);
    showBadge();
  }

  // The learner's first key or click is the gesture that lets the page sound.
  function allow(event) {
    // A click on the badge is taken by the badge itself.
    if (allowed || (event && badge && event.target === badge)) return;
    allowed = true;
    try {
      context();
    } catch (ignored) {
      // No Web Audio here: the badge still says what it would do.
    }
    showBadge();
  }
  window.addEventListener('keydown', allow, true);
  window.addEventListener('pointerdown', allow, true);
  if (document.body) makeBadge();
  else document.addEventListener('DOMContentLoaded', makeBadge);

  // WeTTY makes its terminal window.wetty_term; each terminal it makes gets the bell and the music.
  Object.defineProperty(window, 'wetty_term', {
    configurable: true,
    get: () => terminal,
    set: (made) => {
      terminal = made;
      if (made && made.onBell) made.onBell(ring);
      if (made && made.parser) made.parser.registerCsiHandler({ intermediates: ',', final: '~' }, playSound);
    },
  });
})();
