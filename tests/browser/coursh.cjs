// coursh run from the browser tests: a state directory and a home of its own for every run, so
// a test never writes into the tester's home, and the run's output and status returned.
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const binary = process.env.COURSH_BINARY;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'coursh-browser-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

function scratchDirectory(name) {
  const directory = path.join(scratch, name);
  fs.mkdirSync(directory, { recursive: true });
  return directory;
}

// Runs coursh with `args`; `cwd` defaults to the scratch directory. Returns status, out and err.
function runCoursh(args, options = {}) {
  const home = scratchDirectory('home');
  const result = spawnSync(binary, args, {
    cwd: options.cwd || scratch,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
    env: { PATH: process.env.PATH, HOME: home, XDG_STATE_HOME: path.join(home, 'state'), LANG: 'C.UTF-8' },
  });
  if (result.error) throw result.error;
  return { status: result.status, out: result.stdout, err: result.stderr };
}

// A copy of a course directory, its logs left behind.
function copyCourse(from, name) {
  const to = scratchDirectory(name);
  for (const entry of fs.readdirSync(from)) {
    if (/^(user|u-notes)\.dat$/i.test(entry)) continue;
    fs.cpSync(path.join(from, entry), path.join(to, entry), { recursive: true });
  }
  return to;
}

module.exports = { runCoursh, scratchDirectory, copyCourse, scratch };
