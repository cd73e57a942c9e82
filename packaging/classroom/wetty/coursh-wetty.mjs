// WeTTY for a class: its terminal page and WebSocket on a local address only, for a reverse proxy
// with TLS in front, always reaching the course through ssh (a WeTTY run as root would otherwise
// open a local `login` for 127.0.0.1), checking the host's key against a pinned file, and logging
// only warnings. It also mends what WeTTY leaves open to a class:
// - a password in the link (?pass=) is never used nor logged: the page is sent again without it;
// - a remote-user header, which would choose the login, is dropped: the login is the one in the
//   link /ssh/LOGIN or the one typed at the prompt;
// - keys typed ahead of a prompt wait for it (typeAheadGate below): the login prompt takes them
//   up to its Enter, the password prompt the rest once ssh has turned its echo off;
// - WeTTY's process figures (/metrics) are shown to nobody;
// - the bell is seen and heard (coursh-bell.js, loaded into WeTTY's page).
//
//   node coursh-wetty.mjs --known-hosts FILE [--host 127.0.0.1] [--port 3000] [--base /wetty]
//        [--ssh-host 127.0.0.1] [--ssh-port 22] [--title TITLE] [--log-level warn]
import { readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';
import express from 'express';
import { decorateServerWithSsh } from 'wetty';

const { values: options } = parseArgs({
  options: {
    host: { type: 'string', default: '127.0.0.1' },
    port: { type: 'string', default: '3000' },
    base: { type: 'string', default: '/wetty' },
    'ssh-host': { type: 'string', default: '127.0.0.1' },
    'ssh-port': { type: 'string', default: '22' },
    'known-hosts': { type: 'string' },
    title: { type: 'string', default: 'coursh' },
    'log-level': { type: 'string', default: 'warn' },
  },
});

function refuse(message) {
  process.stderr.write(`coursh-wetty: ${message}\n`);
  process.exit(2);
}

const knownHosts = options['known-hosts'];
if (!knownHosts || knownHosts === '/dev/null') {
  refuse('give --known-hosts FILE, the SSH host key of the lab server pinned (ssh-keyscan)');
}
try {
  if (readFileSync(knownHosts, 'utf8').trim() === '') refuse(`${knownHosts} holds no host key`);
} catch (error) {
  refuse(`${knownHosts}: ${error.message}`);
}
const base = options.base.replace(/\/+$/, '');

// WeTTY's logger is not among the package's exports; its level is set through its own module.
const wettyMain = import.meta.resolve('wetty');
const { setLevel } = await import(new URL('./shared/logger.js', wettyMain));
setLevel(options['log-level']);

const bellScript = readFileSync(new URL('./coursh-bell.js', import.meta.url), 'utf8');
const bellTag = `<script src="${base}/coursh/bell.js"></script>`;

// A URL with a query of any kind goes back to its path alone: WeTTY takes ?pass= as the password
// and would hand it to sshpass.
function dropQuery(request, response, next) {
  const at = request.originalUrl.indexOf('?');
  if (at < 0) return next();
  response.redirect(303, request.originalUrl.slice(0, at) || '/');
}

function dropRemoteUser(request, _response, next) {
  delete request.headers['remote-user'];
  next();
}

// WeTTY's page, with the bell's script before WeTTY's own.
function withBell(_request, response, next) {
  const send = response.send.bind(response);
  response.send = (body) =>
    send(typeof body === 'string' ? body.replace('</head>', `  ${bellTag}\n  </head>`) : body);
  next();
}

const app = express();
app
  .disable('x-powered-by')
  .use(dropRemoteUser)
  .use(`${base}/metrics`, (_request, response) => response.sendStatus(404))
  .get(`${base}/coursh/bell.js`, (_request, response) => {
    response.type('application/javascript').send(bellScript);
  })
  .get([base || '/', `${base}/ssh/:user`], dropQuery, withBell);

const io = await decorateServerWithSsh(
  app,
  {
    user: '',
    host: options['ssh-host'],
    port: Number(options['ssh-port']),
    auth: 'password',
    pass: undefined,
    key: undefined,
    knownHosts,
    allowRemoteHosts: false,
    allowRemoteCommand: false,
    config: undefined,
  },
  {
    base: base || '/',
    port: Number(options.port),
    host: options.host,
    socket: false,
    title: options.title,
    allowIframe: false,
  },
  'login',
  true,
);

// The keys of a connection before its course starts. WeTTY's login prompt takes every key until
// its helper has ended, so a login, Enter and a password typed at once made one login of both; and
// a terminal echoes what is typed until ssh has turned the echo off for its password prompt, so a
// password typed before the prompt showed stood there in clear (the more so when the server is
// slow to start ssh, as for a class logging in at once or a reconnect). So: a prompt takes the keys
// up to its Enter; the keys after it are held until the next prompt, which ssh prints only once its
// echo is off, and go to it then; held keys are dropped once the course has taken the terminal (ssh
// would flush them too), and from then on every key goes straight through.
const kPasswordPrompt = /password: *$/i;
const kCourseStarted = '\x1b[?1049h';
const kHeldAtMost = 4096;

function typeAheadGate(socket, askedForLogin) {
  let phase = askedForLogin ? 'prompt' : 'held';
  let held = '';
  let seen = '';
  const deliver = (keys) => {
    for (const listener of socket.listeners('input')) listener(keys);
  };
  // Returns what goes on to the prompt now; the rest is held.
  const take = (keys) => {
    if (phase === 'open') return keys;
    if (phase === 'held') {
      held = (held + keys).slice(0, kHeldAtMost);
      return '';
    }
    const enter = keys.search(/[\r\n]/);
    if (enter < 0) return keys;
    phase = 'held';
    seen = '';
    held = (held + keys.slice(enter + 1)).slice(0, kHeldAtMost);
    return keys.slice(0, enter + 1);
  };
  const output = (data) => {
    if (phase !== 'held') return;
    // The course's first screen comes in one piece, its start far more than a prompt's length back.
    seen += data;
    const started = seen.includes(kCourseStarted);
    seen = seen.slice(-256);
    if (started) {
      phase = 'open';
      held = '';
      return;
    }
    if (!kPasswordPrompt.test(seen)) return;
    phase = 'prompt';
    const waiting = held;
    held = '';
    const now = take(waiting);
    if (now) deliver(now);
  };
  return { take, output };
}

// The WebSocket's own request names the page it came from: no query, no remote-user there either.
io.use((socket, next) => {
  const { headers } = socket.request;
  delete headers['remote-user'];
  if (headers.referer) headers.referer = headers.referer.split('?')[0];
  // Without /ssh/LOGIN in the page's link, WeTTY's own prompt asks for the login first.
  const gate = typeAheadGate(socket, !/\/ssh\/[^/]+$/.test(headers.referer ?? ''));
  const emit = socket.emit.bind(socket);
  socket.emit = (event, ...args) => {
    const sent = emit(event, ...args);
    if (event === 'data') gate.output(String(args[0]));
    return sent;
  };
  socket.use((packet, pass) => {
    if (packet[0] !== 'input' || typeof packet[1] !== 'string') return pass();
    const keys = gate.take(packet[1]);
    if (!keys) return undefined;
    packet[1] = keys;
    return pass();
  });
  next();
});

function stop() {
  io.close();
  process.exit(0);
}
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
