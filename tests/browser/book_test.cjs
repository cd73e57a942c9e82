// The course book of the demo, opened in headless Chromium: every page is valid HTML and loads
// nothing from outside the book, every link leads to a page that exists, the maps hold every
// file that --check reaches, and every text page's rows and colours are those of the headless
// --screen and --attrs of the same page. Next, Prev and Up walk the contents, the single page
// holds every page, and each finding links to its line. A screenshot of each page is kept.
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
  await page.close();
  // The maps are the index's and the map pages'; a file of another map is drawn as a link to
  // that map, and each file is drawn once as itself.
  const own = [];
  for (const file of [path.join(book, 'index.html'), ...pages.htmlFilesOf(book)
    .filter((name) => path.basename(name).startsWith('map-'))]) {
    const { page: mapPage } = await pages.openPage(suite.browser, file);
    const nodes = await mapPage.evaluate(() => [...document.querySelectorAll('.map svg g.node a')]
      .map((a) => a.getAttribute('href')));
    if (docShots && path.basename(file) === 'map-menu-main.mnu.html') {
      await (await mapPage.$('figure.map')).screenshot({ path: path.join(docShots, 'book-map.png') });
    }
    await mapPage.close();
    own.push(...nodes.filter((href) => !href.startsWith('map-') && href !== 'index.html#map'));
  }
  assert.equal(files.length, checked, 'one file of the table for each file --check checks');
  assert.deepEqual([...own].sort(), files.map((file) => file.page).sort());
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
  // The file pages alone: the single page holds the same screens again.
  for (const file of pages.htmlFilesOf(book).filter((name) => !/^(source-|map-|book\.html)/.test(path.basename(name)))) {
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

// The demo with `start` naming another Action, for a headless run that opens a given screen.
function courseStartingAt(action, name) {
  const course = copyCourse(path.join(source, 'examples', 'demo'), name);
  const subject = path.join(course, 'subject.dat');
  const settings = fs.readFileSync(subject, 'latin1').replace(/^start .*$/m, `start ${action}\r`);
  fs.writeFileSync(subject, settings, 'latin1');
  return { course, subject };
}

// The screens of a page against the headless --screen and --attrs after the keys that reach each.
function checkScreens(where, screens, subject, keysOf) {
  const attrs = path.join(scratchDirectory('attrs'), 'attrs.txt');
  screens.forEach((screen, i) => {
    const run = runCoursh(['--keys', keysOf(i), '--screen', '-', '--attrs', attrs, subject]);
    assert.equal(run.status, 0, run.err);
    assert.equal(screen.rows.join('\n') + '\n', run.out, `${where}, ${screen.label}`);
    assert.equal(screen.attributes.join('\n') + '\n', fs.readFileSync(attrs, 'utf8'), `${where}, ${screen.label}`);
  });
}

test('every menu and question page shows the screens of the headless run', async () => {
  let menus = 0;
  let questions = 0;
  for (const file of pages.htmlFilesOf(book)) {
    const name = path.basename(file, '.html');
    const kind = /^(menu|question)-(.*)$/.exec(name);
    if (!kind) continue;
    const { page } = await pages.openPage(suite.browser, file);
    const screens = await pages.screensOf(page);
    // The README's first picture is the demo's main menu, its 80x25 cells as coursh draws them.
    if (docShots && (name === 'menu-main.mnu' || name === 'question-phases.qam')) {
      await (await page.$('pre.screen')).screenshot({ path: path.join(docShots, `book-${kind[1]}.png`) });
    }
    await page.close();
    if (kind[1] === 'menu') {
      assert.equal(screens.length, 1, name);
      const { subject } = courseStartingAt(`menu ${kind[2]}`, `menu-${menus++}`);
      checkScreens(name, screens, subject, () => '');
      continue;
    }
    // A menu of one entry asks the question; the question screen, then each letter's answer.
    const { course, subject } = courseStartingAt('menu booktest.mnu', `question-${questions++}`);
    fs.writeFileSync(path.join(course, 'booktest.mnu'),
      ['Questions of the book', '', kind[2], `qamc,${kind[2]},x`].map((line) => `${line}\r\n`).join(''));
    checkScreens(name, screens, subject, (i) => (i === 0 ? 'a' : `a,${String.fromCharCode(64 + i)}`));
  }
  assert.ok(menus >= 2, `${menus} menus in the book`);
  assert.ok(questions >= 2, `${questions} questions in the book`);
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

// The contents of the index as the reader finds them: each file's page and the page it hangs
// from (the item it is listed in).
async function contentsOf(directory) {
  const { page } = await pages.openPage(suite.browser, path.join(directory, 'index.html'));
  const contents = await page.evaluate(() => [...document.querySelectorAll('ol.contents a')]
    .map((a) => {
      const parent = a.closest('li').parentElement.closest('li');
      return { page: a.getAttribute('href'), up: parent ? parent.querySelector('a').getAttribute('href') : null };
    }));
  await page.close();
  return contents;
}

// The href of the page's own link with `rel`, or null.
async function relOf(directory, name, rel) {
  const { page } = await pages.openPage(suite.browser, path.join(directory, name));
  const href = await page.evaluate((r) => {
    const link = document.querySelector(`nav a[rel="${r}"]`);
    return link ? link.getAttribute('href') : null;
  }, rel);
  await page.close();
  return href;
}

test('Next and Prev walk the whole contents, and Up leads to the item each hangs from', async () => {
  const contents = await contentsOf(book);
  assert.equal(contents[0].page, 'index.html');
  assert.equal(contents.length, pages.htmlFilesOf(book).filter((file) =>
    !/^(source-|map-)|^book\.html$/.test(path.basename(file))).length, 'every page in the contents');
  const walked = ['index.html'];
  for (let next = await relOf(book, 'index.html', 'next'); next; next = await relOf(book, next, 'next')) {
    assert.ok(walked.length <= contents.length, 'Next goes round');
    walked.push(next);
  }
  assert.deepEqual(walked, contents.map((item) => item.page));
  const back = [walked[walked.length - 1]];
  for (let prev = await relOf(book, back[0], 'prev'); prev; prev = await relOf(book, prev, 'prev')) back.push(prev);
  assert.deepEqual(back.reverse(), walked);
  for (const item of contents) assert.equal(await relOf(book, item.page, 'up'), item.up, item.page);
});

test('the single page holds every page of the contents, each with its heading', async () => {
  const contents = await contentsOf(book);
  const { page, refused } = await pages.openPage(suite.browser, path.join(book, 'book.html'));
  const articles = await page.evaluate(() => [...document.querySelectorAll('article')]
    .map((article) => ({ page: article.id, heading: article.querySelector('h1').textContent })));
  pages.checkLinks(path.join(book, 'book.html'), (await pages.linksOf(page)).filter((href) => !href.startsWith('#')));
  const dangling = await page.evaluate(() => [...document.querySelectorAll('a[href^="#"]')]
    .map((a) => a.getAttribute('href')).filter((href) => !document.getElementById(href.slice(1))));
  await page.close();
  assert.deepEqual(refused, []);
  assert.deepEqual(articles.map((article) => article.page), contents.map((item) => item.page));
  assert.deepEqual(dangling, [], 'every link within the single page lands on its place');
  for (const article of articles) {
    const { page: alone } = await pages.openPage(suite.browser, path.join(book, article.page));
    assert.equal(await alone.evaluate(() => document.querySelector('h1').textContent), article.heading);
    await alone.close();
  }
});

test("every finding's link lands on its line of the file's source", async () => {
  const faulty = copyCourse(path.join(source, 'tests', 'fixtures', 'check', 'five-errors'), 'five-errors');
  const subject = fs.readdirSync(faulty).find((name) => /^subject\.dat$/i.test(name));
  const out = scratchDirectory('five-errors-book');
  const run = runCoursh(['--book', path.join(faulty, subject), '--output', out]);
  assert.equal(run.status, 0, run.err);
  let findings = 0;
  for (const file of pages.htmlFilesOf(out).filter((name) => !/^(source-|map-|book\.html)/.test(path.basename(name)))) {
    const { page } = await pages.openPage(suite.browser, file);
    const links = await page.evaluate(() => [...document.querySelectorAll('.findings a')]
      .map((a) => ({ href: a.getAttribute('href'), text: a.textContent })));
    await page.close();
    for (const link of links) {
      findings += 1;
      const line = /:(\d+): (error|warning): /.exec(link.text)[1];
      const { page: source } = await pages.openPage(suite.browser, path.join(out, link.href.split('#')[0]));
      await source.goto(`${source.url()}#${link.href.split('#')[1]}`);
      const landed = await source.evaluate(() => {
        const row = document.querySelector('tr:target');
        return row && row.querySelector('th').textContent;
      });
      await source.close();
      assert.equal(landed, line, link.text);
    }
  }
  assert.ok(findings >= 5, `${findings} findings linked`);
});
