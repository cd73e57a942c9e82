// The learners' side of the class-in-a-browser test: Debian's Chromium, headless, opens WeTTY's
// page for each learner in a browser context of its own, all at once, logs in, presses the keys of
// the learner's walk and, after each step, waits until xterm.js's 25 rows are the screen that the
// headless coursh drew for the same keys. Run by classroom_test.sh with the plan it wrote:
//   node browser_walk.mjs PLAN.json
// PLAN: { "url": WETTY, "learners": [{ "login", "password", "atOnce", "steps": [{ "keys",
// "screen", "bell", "music", "trace" }] }], "wrong": { "login", "password", "right" },
// "outsider": { "login", "password" } }. A learner "atOnce" logs in at WeTTY's own prompt with the
// login and the password typed in one go. After a step with music, the notes the page scheduled
// are the tones of the headless trace, each on time. Then a wrong password, with the right one in
// the link, a remote-user header, and an account outside the class. Status 0 when every walk and
// check held.
import { readFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

const plan = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const kWait = 20000;

// A key token of the walk as the browser's keyboard presses it; `raw:` bytes go in as if typed.
const kKeys = {
  Enter: ['Enter'],
  Esc: ['Escape'],
  PgDn: ['PageDown'],
  PgUp: ['PageUp'],
  Right: ['ArrowRight'],
  Left: ['ArrowLeft'],
  Up: ['ArrowUp'],
  Down: ['ArrowDown'],
  'Ctrl-Z': ['Control', 'z'],
  'Ctrl-C': ['Control', 'c'],
  'Ctrl-D': ['Control', 'd'],
  'Ctrl-\\': ['Control', 'Backslash'],
};

async function press(page, token) {
  if (token.startsWith('raw:')) {
    const bytes = JSON.parse(`"${token.slice(4)}"`);
    await page.evaluate((data) => window.wetty_term.input(data, true), bytes);
    return;
  }
  const chord = kKeys[token] ?? (/^F\d+$/.test(token) || token.length === 1 ? [token] : null);
  if (!chord) throw new Error(`no key for the token ${token}`);
  for (const key of chord) await page.keyboard.down(key);
  for (const key of [...chord].reverse()) await page.keyboard.up(key);
}

function rows(page) {
  return page.evaluate(() => {
    const term = window.wetty_term;
    const buffer = term.buffer.active;
    const lines = [];
    for (let row = 0; row < term.rows; row += 1) {
      lines.push(buffer.getLine(buffer.viewportY + row)?.translateToString(true).replace(/ +$/, '') ?? '');
    }
    return lines;
  });
}

// Waits, on xterm.js's own event for each write it has drawn, until a row shows `want` (a text),
// or until the rows are `want` (an array of rows); fails with the rows it last saw.
async function waitForRows(page, want, what) {
  const held = await page.evaluate((wanted, wait) => new Promise((resolve) => {
    const term = window.wetty_term;
    const holds = () => {
      const buffer = term.buffer.active;
      const seen = [];
      for (let row = 0; row < term.rows; row += 1) {
        seen.push(buffer.getLine(buffer.viewportY + row)?.translateToString(true).replace(/ +$/, '') ?? '');
      }
      if (typeof wanted === 'string') return seen.some((row) => row.includes(wanted));
      return seen.length === wanted.length && seen.every((row, at) => row === wanted[at]);
    };
    if (holds()) {
      resolve(true);
      return;
    }
    let written = null;
    const timer = setTimeout(() => {
      written.dispose();
      resolve(false);
    }, wait);
    written = term.onWriteParsed(() => {
      if (!holds()) return;
      clearTimeout(timer);
      written.dispose();
      resolve(true);
    });
  }), want, kWait);
  if (!held) throw new Error(`${what} never showed; the page showed:\n${(await rows(page)).join('\n')}`);
}

// The tones of a headless trace, each with its frequency and its start in seconds from the first
// entry of the music.
function tracedTones(path) {
  const tones = [];
  let units = 0;
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    const [event, ...values] = line.split(' ');
    if (event === 'tone') tones.push({ hz: Number(values[0]), start: units / 400 });
    if (event === 'tone' || event === 'rest') units += Number(values.at(-1));
  }
  return tones;
}

// The page's notes since `from` against the tones the headless run traced since then: the same
// notes in the same order, each starting as long after the first as in the trace, to 1/32 s.
async function heardAsTraced(page, trace, from, what) {
  const tones = tracedTones(trace).slice(from);
  if (tones.length === 0) throw new Error(`${what}: the headless run played no tune`);
  const count = from + tones.length;
  await page.waitForFunction((want) => (window.courshMusic?.notes.length ?? 0) >= want, { timeout: kWait }, count)
    .catch(() => { throw new Error(`${what}: the page played fewer than ${tones.length} notes`); });
  const notes = (await page.evaluate(() => window.courshMusic.notes)).slice(from);
  if (notes.length !== tones.length) throw new Error(`${what}: the page played ${notes.length} notes, not ${tones.length}`);
  notes.forEach((note, at) => {
    const tone = tones[at];
    const offBy = Math.abs(note.start - notes[0].start - (tone.start - tones[0].start));
    if (Math.abs(Math.log2(note.frequency / tone.hz)) > 0.02 || offBy > 1 / 32) {
      throw new Error(`${what}: note ${at + 1} played ${note.frequency.toFixed(1)} Hz at ` +
        `${(note.start - notes[0].start).toFixed(3)} s, the trace ${tone.hz} Hz at ${(tone.start - tones[0].start).toFixed(3)} s`);
    }
  });
  return count;
}

async function open(browser, path, headers = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setExtraHTTPHeaders(headers);
  // WeTTY's stored options: 80 columns and 25 rows whatever the window's size.
  await page.evaluateOnNewDocument(() => {
    localStorage.options = JSON.stringify({ xterm: { fontSize: 14 }, wettyFitTerminal: false });
  });
  await page.goto(`${plan.url}${path}`);
  await page.waitForFunction(() => window.wetty_term !== undefined, { timeout: kWait });
  await page.evaluate(() => {
    window.wetty_term.resize(80, 25);
    // What the terminal sent, for the message of a step that fails.
    window.courshSent = [];
    window.wetty_term.onData((data) => window.courshSent.push(data));
  });
  await page.focus('#terminal textarea').catch(() => page.click('#terminal'));
  return { context, page };
}

// Types the password once the prompt shows: typed ahead, it would be echoed in the clear.
async function logIn(page, password) {
  await waitForRows(page, 'password:', 'the password prompt');
  await page.keyboard.type(password);
  await page.keyboard.press('Enter');
}

// The lines of the terminal's normal screen (the shell's, under coursh's alternate one).
function normalScreen(page) {
  return page.evaluate(() => {
    const buffer = window.wetty_term.buffer.normal;
    const lines = [];
    for (let row = 0; row < buffer.length; row += 1) lines.push(buffer.getLine(row)?.translateToString(true) ?? '');
    return lines;
  });
}

// At WeTTY's own prompt, the login, Enter, the password and Enter typed at once, as a password
// manager types them: the login is the login alone, and the password is never shown.
async function logInAtOnce(page, login, password) {
  await waitForRows(page, 'Enter your username', "WeTTY's own prompt for the login");
  await page.keyboard.type(`${login}\r${password}\r`);
  await waitForRows(page, 'THE NIGHT SKY', `${login}: the start menu after the login and password typed at once`);
  if ((await normalScreen(page)).some((line) => line.includes(password))) {
    throw new Error(`${login}: the password typed ahead was shown in clear`);
  }
}

async function walk(browser, learner) {
  const { context, page } = await open(browser, learner.atOnce ? '' : `/ssh/${learner.login}`);
  try {
    if (learner.atOnce) await logInAtOnce(page, learner.login, learner.password);
    else await logIn(page, learner.password);
    // Keys typed before the course has started are the password prompt's to throw away: ssh
    // flushes what was typed ahead when it takes the terminal back.
    await waitForRows(page, 'THE NIGHT SKY', `${learner.login}: the start menu`);
    let notesHeard = 0;
    for (const step of learner.steps) {
      const bellsBefore = await page.evaluate(() => window.courshBells ?? 0);
      for (const token of step.keys) await press(page, token);
      if (step.screen) {
        const expected = readFileSync(step.screen, 'utf8').replace(/\n$/, '').split('\n');
        while (expected.length < 25) expected.push('');
        try {
          await waitForRows(page, expected, `the screen after ${step.keys.join(',')}`);
        } catch (error) {
          const sent = await page.evaluate(() => JSON.stringify(window.courshSent.slice(-8)));
          throw new Error(`${learner.login}: ${error.message}\n-- the headless screen:\n${expected.join('\n')}` +
            `\n-- the terminal's last input: ${sent}`);
        }
      }
      if (step.music) {
        notesHeard = await heardAsTraced(page, step.trace, notesHeard, `${learner.login}: the tune after ${step.keys.join(',')}`);
      }
      if (step.bell) {
        await page.waitForFunction((before) => (window.courshBells ?? 0) > before, { timeout: kWait }, bellsBefore)
          .catch(() => { throw new Error(`${learner.login}: no bell was seen after ${step.keys.join(',')}`); });
      }
    }
    // After F10 and Y the connection closes and the page says so.
    await page.waitForFunction(() => {
      const message = document.getElementById('msg');
      return message && message.textContent.includes('Session ended') &&
        getComputedStyle(document.getElementById('overlay')).display !== 'none';
    }, { timeout: kWait }).catch(() => { throw new Error(`${learner.login}: the page never said the session ended`); });
    console.log(`${learner.login}: ${learner.steps.length} screens as headless, the session ended`);
  } finally {
    await context.close();
  }
}

// A wrong password gets nowhere: sshd asks again, and the course never shows. The page is opened
// with the right password in its link, which must be dropped before WeTTY could use it.
async function wrongPassword(browser, { login, password, right }) {
  const { context, page } = await open(browser, `/ssh/${login}?pass=${encodeURIComponent(right)}`);
  try {
    if (page.url().includes('?')) throw new Error(`the page kept its query: ${page.url()}`);
    await logIn(page, password);
    await waitForRows(page, 'Permission denied', 'sshd refusing the wrong password');
    const seen = await rows(page);
    if (seen.some((row) => row.includes('THE NIGHT SKY'))) throw new Error('a wrong password opened the course');
    console.log(`${login}: a wrong password was refused`);
  } finally {
    await context.close();
  }
}

// An account outside the class's group, the teacher's, is refused through the class page even
// with its right password.
async function outsiderRefused(browser, { login, password }) {
  const { context, page } = await open(browser, `/ssh/${login}`);
  try {
    await logIn(page, password);
    await waitForRows(page, 'Permission denied', `sshd refusing ${login} through the class page`);
    console.log(`${login}: refused through the class page`);
  } finally {
    await context.close();
  }
}

// A remote-user header would choose the login: WeTTY must ask for the name instead.
async function remoteUserDropped(browser, login) {
  const { context, page } = await open(browser, '', { 'remote-user': login });
  try {
    await waitForRows(page, 'Enter your username', "WeTTY's own prompt for the login");
    const seen = await rows(page);
    if (seen.some((row) => row.includes('password:'))) throw new Error('a remote-user header chose the login');
    console.log('a remote-user header chose no login');
  } finally {
    await context.close();
  }
}

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: process.getuid() === 0 ? ['--no-sandbox'] : [],
});
let status = 0;
try {
  const results = await Promise.allSettled(plan.learners.map((learner) => walk(browser, learner)));
  for (const result of results) {
    if (result.status === 'rejected') {
      console.log(`FAIL: ${result.reason.message}`);
      status = 1;
    }
  }
  for (const check of [() => wrongPassword(browser, plan.wrong), () => remoteUserDropped(browser, plan.wrong.login),
    () => outsiderRefused(browser, plan.outsider)]) {
    await check().catch((error) => {
      console.log(`FAIL: ${error.message}`);
      status = 1;
    });
  }
} finally {
  await browser.close();
}
process.exit(status);
