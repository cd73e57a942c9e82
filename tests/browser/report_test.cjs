// The report of a class as one HTML page, opened in headless Chromium: valid HTML that loads
// nothing from outside, the chart before the tables, and the chart's figures those of the same
// logs' JSON report (the files opened each counted once, however often). A screenshot of it is kept.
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

// Two visits of the demo, each with its own logs: a text and an answer, then a note and a quiz.
const visits = [
  ['b', 'Esc', 'd', 'b', 'Esc', 'Esc'],
  ['a', 'Esc', 'd', 'a', 'Esc', 'F8', 'text:the moon is lit by the sun', 'Enter', 'Esc', 'c', 'Esc'],
];
const logs = visits.flatMap((keys, i) => {
  const course = copyCourse(path.join(source, 'examples', 'demo'), `visit${i + 1}`);
  const run = runCoursh(['--keys', keys.join(','), '--clock', `2026-03-0${i + 1} 10:00:00`,
    path.join(course, 'subject.dat')]);
  assert.equal(run.status, 0, run.err);
  return [path.join(course, 'USER.DAT'), path.join(course, 'U-NOTES.DAT')];
});

test('the class comes first, and the chart says what the report says', async () => {
  const directory = scratchDirectory('report');
  const page = path.join(directory, 'class.html');
  const html = runCoursh(['--report', ...logs, '--format', 'html']);
  assert.equal(html.status, 0, html.err);
  fs.writeFileSync(page, html.out);
  assert.equal(pages.tidyFindings(page), '');

  const report = JSON.parse(runCoursh(['--report', ...logs, '--format', 'json']).out);
  const expected = {};
  for (const log of report.logs.filter((one) => one.type === 'activity')) {
    const figures = expected[log.owner] || (expected[log.owner] = { runs: 0, files: new Set(), visits: 0, answers: 0 });
    for (const run of log.runs.filter((one) => one.run > 0)) {
      figures.runs += 1;
      // Files, each once however often it was opened.
      const opened = run.dumps.flatMap((dump) => dump.entries).filter((entry) => entry.record === 'visit');
      opened.forEach((entry) => figures.files.add(entry.file.toLowerCase()));
      figures.visits += opened.length;
      figures.answers += run.answers.flatMap((answer) => answer.selected).length;
    }
  }
  for (const figures of Object.values(expected)) figures.opened = figures.files.size;

  const { page: tab, refused } = await pages.openPage(suite.browser, page);
  const chart = await tab.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll('#activity svg g.group')].map((group) => [group.dataset.group,
      Object.fromEntries([...group.querySelectorAll('g.bar')].map((bar) => [bar.dataset.measure,
        { part: Number(bar.dataset.part), total: Number(bar.dataset.total), words: bar.textContent }]))])));
  const order = await tab.evaluate(() => {
    const all = [...document.querySelectorAll('svg.chart, table.run')];
    return all.map((element) => element.tagName.toLowerCase());
  });
  pages.checkLinks(page, await pages.linksOf(tab));
  await tab.screenshot({ path: path.join(shots, 'report.png'), fullPage: true });
  if (docShots) await tab.screenshot({ path: path.join(docShots, 'report.png') });
  await tab.close();

  assert.deepEqual(refused, []);
  assert.equal(order[0], 'svg', 'the chart comes before the tables');
  assert.ok(order.filter((tag) => tag === 'table').length >= 2);
  assert.deepEqual(Object.keys(chart).sort(), Object.keys(expected).sort());
  for (const [owner, figures] of Object.entries(expected)) {
    assert.ok(figures.answers >= 2 && figures.runs === 2, JSON.stringify(figures));
    assert.ok(figures.opened < figures.visits, 'the runs open some file twice');
    for (const measure of ['runs', 'opened', 'answers']) {
      assert.equal(chart[owner][measure].part, figures[measure], `${owner} ${measure}`);
      assert.match(chart[owner][measure].words, new RegExp(`^${figures[measure]} `));
    }
  }
});
