// The gradebook of a fixture class as one HTML page, opened in headless Chromium: valid HTML that
// loads nothing from outside, the class's charts before the tables, and every figure of the charts
// that of the same class's JSON gradebook. The learners are the owners of their logs: where it may
// (root with CAP_CHOWN, the user numbers mapped) the test gives each log an owner of its own (user
// numbers, no account needed); otherwise the class is one learner. A screenshot of the page is kept.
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
const demo = copyCourse(path.join(source, 'examples', 'demo'), 'course');

// Three learners whose answers are known: the demo's key says B for phases.qam, A for polestar.qam.
const learners = [
  ['b', 'Esc', 'd', 'b', 'Esc', 'Esc'],                       // a text, phases right at once
  ['d', 'a', 'Esc', 'd', 'b', 'Esc', 'c', 'Esc', 'Esc'],      // phases wrong then right, a text
  ['e', 'Esc*12', 'F10', 'y'],                               // the lesson, its texts and question
];
// Gives the log to the user number `owner`; false where that is not allowed here.
function giveAway(log, owner) {
  try {
    fs.chownSync(log, owner, owner);
    return true;
  } catch (error) {
    if (error.code !== 'EPERM' && error.code !== 'EINVAL') throw error;
    return false;
  }
}
const owners = new Set();
const logs = learners.map((keys, i) => {
  const directory = scratchDirectory(`learner${i + 1}`);
  const run = runCoursh(['--keys', keys.join(','), '--clock', `2026-04-0${i + 1} 09:00:00`,
    '--log-dir', directory, path.join(demo, 'subject.dat')]);
  assert.equal(run.status, 0, run.err);
  const log = path.join(directory, 'USER.DAT');
  owners.add(giveAway(log, 61001 + i) ? 61001 + i : process.getuid());
  return log;
});

test('the charts of the class say what the gradebook says', async () => {
  const subject = path.join(demo, 'subject.dat');
  const html = runCoursh(['--report', ...logs, '--course', subject, '--format', 'html']);
  assert.equal(html.status, 0, html.err);
  const page = path.join(scratchDirectory('gradebook'), 'gradebook.html');
  fs.writeFileSync(page, html.out);
  assert.equal(pages.tidyFindings(page), '');
  const book = JSON.parse(runCoursh(['--report', ...logs, '--course', subject, '--format', 'json']).out);

  const { page: tab, refused } = await pages.openPage(suite.browser, page);
  const chart = (id) => tab.evaluate((figure) => Object.fromEntries(
    [...document.querySelectorAll(`#${figure} svg g.group`)].map((group) => [group.dataset.group,
      Object.fromEntries([...group.querySelectorAll('g.bar')].map((bar) => [bar.dataset.measure,
        { part: Number(bar.dataset.part), total: Number(bar.dataset.total), words: bar.textContent }]))])), id);
  const progress = await chart('progress');
  const shares = await chart('shares');
  const first = await tab.evaluate(() => [...document.querySelectorAll('svg.chart, table')][0].tagName);
  pages.checkLinks(page, await pages.linksOf(tab));
  await tab.screenshot({ path: path.join(shots, 'gradebook.png'), fullPage: true });
  if (docShots) await tab.screenshot({ path: path.join(docShots, 'gradebook.png') });
  await tab.close();

  assert.deepEqual(refused, []);
  assert.equal(first.toLowerCase(), 'svg', 'the charts come before the tables');
  assert.equal(Object.keys(progress).length, book.learners.length);
  assert.equal(book.learners.length, owners.size);
  for (const learner of book.learners) {
    const bars = progress[learner.learner];
    assert.deepEqual([bars.texts.part, bars.texts.total], [learner.textsOpened, book.textCount]);
    assert.deepEqual([bars.lessons.part, bars.lessons.total], [learner.lessonsOpened, book.lessonCount]);
    assert.deepEqual([bars.right.part, bars.right.total], [learner.rightAtFirstChoice, book.questionCount]);
    assert.match(bars.right.words, new RegExp(`^${learner.rightAtFirstChoice} of ${book.questionCount} `));
  }
  assert.ok(book.learners.some((learner) => learner.rightAtFirstChoice > 0));
  assert.equal(Object.keys(shares).length, book.questions.length);
  for (const question of book.questions) {
    const bar = shares[question.question].share;
    assert.deepEqual([bar.part, bar.total], [question.rightAtFirstChoice, question.answered]);
    if (question.share !== null) assert.ok(bar.words.includes(`(${question.share.toFixed(2)})`), bar.words);
  }
});
