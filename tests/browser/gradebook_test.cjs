// The gradebook of a fixture class as one HTML page, opened in headless Chromium: valid HTML that
// loads nothing from outside, the class's summary (figures, histogram, each question's facility,
// discrimination and letters) before the learners, every figure read back from the rendered page
// equal to the same class's JSON gradebook, the learners' table sorted by a click, a learner on
// the roster who never started, no id twice, and a page that fits 600 px and prints. The learners
// are the owners of their logs: where it may (root with CAP_CHOWN) the test gives each log an
// owner of its own (user numbers, no account needed); otherwise the class is one learner.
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
// The class directory: a folder per learner, and one for a learner who never started.
const classDirectory = scratchDirectory('class');
fs.mkdirSync(path.join(classDirectory, 'zoe'), { recursive: true });
const owners = new Set();
learners.forEach((keys, i) => {
  const directory = path.join(classDirectory, `learner${i + 1}`);
  const run = runCoursh(['--keys', keys.join(','), '--clock', `2026-04-0${i + 1} 09:00:00`,
    '--log-dir', directory, path.join(demo, 'subject.dat')]);
  assert.equal(run.status, 0, run.err);
  owners.add(giveAway(path.join(directory, 'USER.DAT'), 61001 + i) ? 61001 + i : process.getuid());
});

test('the summary, the questions and the learners of the page say what the gradebook says', async () => {
  const subject = path.join(demo, 'subject.dat');
  const html = runCoursh(['--report', classDirectory, '--course', subject, '--format', 'html']);
  assert.equal(html.status, 0, html.err);
  const page = path.join(scratchDirectory('gradebook'), 'gradebook.html');
  fs.writeFileSync(page, html.out);
  assert.equal(pages.tidyFindings(page), '');
  const book = JSON.parse(runCoursh(['--report', classDirectory, '--course', subject, '--format', 'json']).out);

  const { page: tab, refused } = await pages.openPage(suite.browser, page);
  const read = await tab.evaluate(() => {
    const bars = (figure) => [...document.querySelectorAll(`#${figure} svg g.group`)].map((group) => {
      const bar = group.querySelector('g.bar');
      return { name: group.dataset.group, part: Number(bar.dataset.part), total: Number(bar.dataset.total) };
    });
    const ids = [...document.querySelectorAll('[id]')].map((element) => element.id);
    const order = ['class', 'histogram', 'items', 'questions', 'learners', 'details']
      .map((id) => document.getElementById(id))
      .map((element) => element.getBoundingClientRect().top + window.scrollY);
    return {
      figures: Object.fromEntries([...document.querySelectorAll('dd[data-figure]')]
        .map((dd) => [dd.dataset.figure, dd.textContent])),
      histogram: bars('histogram'),
      shares: bars('shares'),
      questions: [...document.querySelectorAll('#questions tbody tr')].map((row) => ({
        question: row.dataset.question,
        facility: row.cells[4].textContent,
        discrimination: row.cells[5].textContent,
        letters: [...row.querySelectorAll('li')].map((li) => ({
          letter: li.dataset.letter, count: Number(li.dataset.count), key: li.classList.contains('key'),
        })),
      })),
      learners: [...document.querySelectorAll('#learners tbody tr')].map((row) => ({
        learner: row.dataset.learner, score: row.cells[1].textContent,
      })),
      duplicates: ids.filter((id, i) => ids.indexOf(id) !== i),
      order,
    };
  });
  // The learners' table sorted by score, highest first at the second click.
  const sorted = async () => tab.evaluate(() => [...document.querySelectorAll('#learners tbody tr')]
    .map((row) => Number(row.cells[1].getAttribute('data-sort'))));
  const scoreButton = await tab.$('#learners thead th:nth-child(2) button');
  assert.ok(scoreButton, 'the script makes the headings buttons');
  await scoreButton.click();
  const ascending = await sorted();
  await scoreButton.click();
  const descending = await sorted();
  pages.checkLinks(page, await pages.linksOf(tab));
  await tab.screenshot({ path: path.join(shots, 'gradebook.png'), fullPage: true });
  if (docShots) await tab.screenshot({ path: path.join(docShots, 'gradebook.png') });
  // At 600 px nothing runs off to the side.
  await tab.setViewport({ width: 600, height: 800 });
  const narrow = await tab.evaluate(() => document.documentElement.scrollWidth);
  await tab.screenshot({ path: path.join(shots, 'gradebook-600.png'), fullPage: true });
  await tab.emulateMediaType('print');
  const printed = await tab.evaluate(() => getComputedStyle(document.querySelector('nav')).display);
  const pdf = await tab.pdf({ format: 'A4' });
  await tab.close();

  assert.deepEqual(refused, []);
  assert.deepEqual(read.duplicates, []);
  assert.deepEqual([...read.order].sort((a, b) => a - b), read.order, 'summary, questions, learners, details');
  assert.ok(narrow <= 600, `the page is ${narrow} px wide at 600`);
  assert.equal(printed, 'none');
  assert.ok(pdf.length > 1000);

  // The figures: the JSON's, and known ones of this class.
  assert.equal(book.learners.length, owners.size + 1);
  const zoe = book.learners.find((learner) => learner.learner === 'zoe');
  assert.ok(zoe && !zoe.started && zoe.score === null);
  assert.equal(read.learners.find((learner) => learner.learner === 'zoe').score, 'not started');
  assert.equal(read.figures['Started'], String(owners.size));
  assert.equal(read.figures['Not started'], '1');
  assert.equal(read.figures['Mean score'], book.scores.mean.toFixed(2));
  assert.equal(read.figures['Median score'], book.scores.median.toFixed(2));
  assert.equal(read.figures['Spread (standard deviation)'], book.scores.spread.toFixed(2));
  assert.deepEqual(read.histogram.map((bar) => bar.part), book.scores.histogram);
  assert.ok(read.histogram.every((bar) => bar.total === owners.size));
  assert.deepEqual(read.learners.map((learner) => learner.learner), book.learners.map((learner) => learner.learner));
  for (const learner of book.learners.filter((one) => one.started)) {
    const row = read.learners.find((one) => one.learner === learner.learner);
    assert.equal(row.score, `${learner.score} of ${book.scores.outOf}`);
  }
  assert.equal(read.questions.length, book.questions.length);
  for (const [i, question] of book.questions.entries()) {
    const row = read.questions[i];
    assert.equal(row.question, question.question);
    assert.equal(row.facility, question.share === null ? '' : question.share.toFixed(2));
    assert.ok(row.discrimination.startsWith(question.discrimination === null ? '' : question.discrimination.toFixed(2)));
    assert.deepEqual(row.letters, question.firstChoices);
    assert.deepEqual([read.shares[i].part, read.shares[i].total], [question.rightAtFirstChoice, question.answered]);
  }
  // phases.qam: B is the key; one learner chose it first, one chose A.
  const phases = book.questions.find((question) => question.question === 'phases.qam');
  assert.deepEqual(phases.firstChoices.find((letter) => letter.letter === 'B'), { letter: 'B', count: 1, key: true });
  const scores = descending.filter((score) => score >= 0);
  assert.deepEqual(scores, [...scores].sort((a, b) => b - a));
  assert.deepEqual(ascending, [...descending].reverse());
});
