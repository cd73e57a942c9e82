// Debian's chromium, headless, driven by puppeteer-core, for the tests of coursh's HTML pages.
// Every request a page makes is checked: a page may load only files inside its own directory,
// and anything else (the network, a file elsewhere) is refused and counted against it.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL, fileURLToPath } = require('node:url');

const modules = process.env.COURSH_BROWSER_MODULES;
const chromiumPath = process.env.COURSH_CHROMIUM || '/usr/bin/chromium';

// Why the browser tests cannot run here, or null when they can.
function whyNotHere() {
  if (!modules || !fs.existsSync(path.join(modules, 'puppeteer-core'))) {
    return `puppeteer-core is not installed in ${modules} (make test runs npm ci there)`;
  }
  if (!fs.existsSync(chromiumPath)) return `${chromiumPath} is not installed`;
  return null;
}

async function launch() {
  const puppeteer = require(path.join(modules, 'puppeteer-core'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'coursh-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox cannot start as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath, headless: true, args, userDataDir: profile,
    env: { ...process.env, HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page that may load only what lies inside `directory`; `refused` collects what it tried
// to load from elsewhere.
async function openConfined(browser, directory) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 900 });
  const root = fs.realpathSync(directory) + path.sep;
  const refused = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    let inside = false;
    if (url.startsWith('file:')) {
      const file = fileURLToPath(url.split('#')[0]);
      inside = (path.resolve(file) + path.sep).startsWith(root) || path.resolve(file).startsWith(root);
    }
    if (url.startsWith('data:') || url === 'about:blank') inside = true;
    if (inside) return request.continue();
    refused.push(url);
    return request.abort();
  });
  return { page, refused };
}

function fileUrl(file) {
  return pathToFileURL(file).href;
}

module.exports = { whyNotHere, launch, openConfined, fileUrl };
