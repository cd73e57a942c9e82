// What the browser tests read back from coursh's pages: the rows of every screen grid with the
// attribute of every cell, every link, and the checks that each page is valid HTML (tidy) and
// that every link leads to a page of the same directory that exists.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { fileURLToPath } = require('node:url');
const { openConfined, fileUrl } = require('./browser.cjs');

// tidy -e: its errors and warnings, none when the page is valid. tidy 5.6 knows SVG but not the
// href of SVG 2's links (the map's nodes), which every browser follows: that warning alone is
// left out.
function tidyFindings(file) {
  const result = spawnSync('tidy', ['-e', '-q', file], { encoding: 'utf8' });
  if (result.error) throw result.error;
  if (result.status === 0) return '';
  const findings = result.stderr.split('\n')
    .filter((line) => line !== '' && !/Warning: <a> proprietary attribute "href"$/.test(line));
  return findings.length === 0 && result.status === 1 ? '' : findings.join('\n') || `tidy exited ${result.status}`;
}

// Opens `file` in a page that may load nothing from outside its directory; what the page
// tried to load from elsewhere is in `refused`.
async function openPage(browser, file) {
  const { page, refused } = await openConfined(browser, path.dirname(file));
  await page.goto(fileUrl(file), { waitUntil: 'load' });
  return { page, refused };
}

// Every screen grid of the page: its label, its rows as text with trailing blanks trimmed, and
// the attribute of each cell (blink x 128 + background x 16 + foreground), row by row.
async function screensOf(page) {
  return page.evaluate(() => [...document.querySelectorAll('pre.screen')].map((screen) => {
    const rows = [...screen.querySelectorAll('.row')];
    return {
      label: screen.getAttribute('aria-label'),
      section: screen.closest('section.text-pages') && {
        file: screen.closest('section.text-pages').dataset.file,
        jump: screen.closest('section.text-pages').dataset.jump,
      },
      rows: rows.map((row) => row.textContent.replace(/ +$/, '')),
      attributes: rows.map((row) => [...row.children].map((run) => {
        const classes = run.className.split(' ');
        const number = (prefix) => Number(classes.find((c) => new RegExp(`^${prefix}\\d+$`).test(c)).slice(1));
        const attribute = (classes.includes('k') ? 128 : 0) + number('b') * 16 + number('f');
        return attribute.toString(16).padStart(2, '0').repeat([...run.textContent].length);
      }).join('')),
    };
  }));
}

// Every link of the page, in HTML and in inline SVG.
async function linksOf(page) {
  return page.evaluate(() => [...document.querySelectorAll('a')]
    .map((a) => a.getAttribute('href') || a.getAttributeNS('http://www.w3.org/1999/xlink', 'href'))
    .filter((href) => href !== null));
}

// Each link of `file` names a file of its directory that exists, and an #id that it holds.
function checkLinks(file, links) {
  const directory = path.dirname(file);
  for (const href of links) {
    assert.doesNotMatch(href, /^[a-z]+:/i, `${path.basename(file)}: ${href} leaves the book`);
    const [name, fragment] = href.split('#');
    const target = name === '' ? file : path.resolve(directory, decodeURIComponent(name));
    assert.equal(path.dirname(target), directory, `${path.basename(file)}: ${href} leaves the book`);
    assert.ok(fs.existsSync(target), `${path.basename(file)}: ${href} leads nowhere`);
    if (fragment && target.endsWith('.html')) {
      const html = fs.readFileSync(target, 'utf8');
      assert.ok(html.includes(`id="${fragment}"`), `${path.basename(file)}: ${href} has no #${fragment}`);
    }
  }
}

function htmlFilesOf(directory) {
  return fs.readdirSync(directory).filter((name) => name.endsWith('.html')).sort()
    .map((name) => path.join(directory, name));
}

module.exports = { tidyFindings, openPage, screensOf, linksOf, checkLinks, htmlFilesOf, fileURLToPath };
