// The course book of the demo, opened in headless Chromium: every page is valid HTML and loads
// nothing from outside the book, every link leads to a page that exists, the map holds every
// file that --check reaches, and every text page's rows and colours are those of the headless
// --screen and --attrs of the same page. A screenshot of each page is kept.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { runCoursh, copyCourse, scratchDirectory } = require('./coursh.cjs');
const pages = require('./pages.cjs');
const { pageSuite } = require('./suite.cjs');

const suite = pageSuite();
const { source, shots, docShots } = suite;
const demo = copyCourse(path.join(source, 'examples', 'demo'), 'demo');
const book = scratchDirectory('book');

test('the book of the demo is written', () => {
  const run = runCoursh(['--book', path.join(demo, 'subject.dat'), '--output', book]);
  assert.equal(run.status, 0, run.err);
  assert.equal(run.err, '');
  assert.ok(fs.existsSync(path.join(book, 'index.html')));
});

test('every page is valid HTML', () => {
  for (const file of pages.htmlFilesOf(book)) assert.equal(pages.tidyFindings(file), '', file);
});

test('every link leads to a page of the book, and nothing loads from outside it', async () => {
  for (const file of pages.htmlFilesOf(book)) {
    const { page, refused } = await pages.openPage(suite.browser, file);
    pages.checkLinks(file, await pages.linksOf(page));
    await page.screenshot({ path: path.join(shots, `book-${path.basename(file, '.html')}.png`), fullPage: true });
    // The README's first picture: the demo's first text, its 80x25 cells as coursh draws them.
    if (docShots && path.basename(file) === 'text-welcome.txt.html') {
      await (await page.$('pre.screen')).screenshot({ path: path.join(docShots, 'screen.png') });
    }
    await page.close();
    assert.deepEqual(refused, [], `${path.basename(file)} loads from outside the book`);
  }
});

test('the map holds every file that --check reaches', async () => {
  const check = runCoursh(['--check', path.join(demo, 'subject.dat')]);
  const checked = Number(/(\d+) files? checked/.exec(check.out)[1]);
  const { page } = await pages.openPage(suite.browser, path.join(book, 'index.html'));
  const files = await page.evaluate(() => [...document.querySelectorAll('table.files tbody tr')]
    .map((row) => ({ name: row.dataset.file, page: row.querySelector('a').getAttribute('href') })));
  const nodes = await page.evaluate(() => [...document.querySelectorAll('.map svg g.node a')]
    .map((a) => a.getAttribute('href')));
  if (docShots) await (await page.$('figure.map')).screenshot({ path: path.join(docShots, 'book-map.png') });
  await page.close();
  assert.equal(files.length, checked, 'one file of the table for each file --check checks');
  assert.deepEqual([...nodes].sort(), files.map((file) => file.page).sort());
  // Every file of the demo but its subject file, its script and its logs is one the course reaches
  // (the answer key through the subject file).
  const demoFiles = fs.readdirSync(demo)
    .filter((name) => !name.startsWith('.') && !/\.(sh|dat)$/i.test(name)).sort();
  assert.deepEqual(files.slice(1).map((file) => file.name).sort(), demoFiles);
});

// The demo with a menu of its own as the start: entry N opens the Nth text with its jump file.
function courseOpeningTexts(texts) {
  const course = copyCourse(path.join(source, 'examples', 'demo'), 'texts');
  const lines = ['Texts of the book', ''];
  for (const text of texts) lines.push(text.file, `text,${text.file},${text.jump}`);
  fs.writeFileSync(path.join(course, 'booktest.mnu'), lines.map((line) => `${line}\r\n`).join(''));
  const subject = path.join(course, 'subject.dat');
  const settings = fs.readFileSync(subject, 'latin1').replace(/^start .*$/m, 'start menu booktest.mnu\r');
  fs.writeFileSync(subject, settings, 'latin1');
  return subject;
}

test('every text page shows the rows and colours of the headless --screen', async () => {
  const texts = [];
  for (const file of pages.htmlFilesOf(book)) {
    const { page } = await pages.openPage(suite.browser, file);
    const screens = (await pages.screensOf(page)).filter((screen) => screen.section);
    if (screens.length > 0) {
      texts.push({ ...screens[0].section, screens });
      if (docShots && screens[0].section.file === 'moon.txt') {
        await page.screenshot({ path: path.join(docShots, 'book-text.png') });
      }
    }
    await page.close();
  }
  assert.ok(texts.length >= 5, `${texts.length} texts in the book`);
  assert.ok(texts.length <= 16, 'one menu opens them all');
  const subject = courseOpeningTexts(texts);
  const attrs = path.join(scratchDirectory('attrs'), 'attrs.txt');
  texts.forEach((text, i) => {
    text.screens.forEach((screen, turns) => {
      const keys = [String.fromCharCode(97 + i), ...Array(turns).fill('PgDn')].join(',');
      const run = runCoursh(['--keys', keys, '--screen', '-', '--attrs', attrs, subject]);
      assert.equal(run.status, 0, run.err);
      const where = `${text.file}, ${screen.label}`;
      assert.equal(screen.rows.length, 25, where);
      assert.equal(screen.rows.join('\n') + '\n', run.out, where);
      assert.equal(screen.attributes.join('\n') + '\n', fs.readFileSync(attrs, 'utf8'), where);
    });
  });
});

test("a question's page marks the answer key's right answers", async () => {
  const { page } = await pages.openPage(suite.browser, path.join(book, 'question-phases.qam.html'));
  const headings = await page.evaluate(() => [...document.querySelectorAll('section.answer h3')]
    .map((heading) => heading.textContent));
  await page.close();
  // The demo's answer.key: "phases.qam B".
  assert.deepEqual(headings, ['A', 'B', 'C', 'D'].map((letter) =>
    `Answer ${letter}: ${letter === 'B' ? 'right' : 'not right'}, by the answer key`));
});
