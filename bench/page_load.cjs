// How long Debian's chromium, headless, takes to open a page of coursh's and lay it out: from the
// navigation's start to the load event, as the page's own timing says, the median of RUNS loads in
// a fresh tab each. Prints "s SECONDS" for the bench's table, or why it cannot measure.
//   node page_load.cjs FILE [RUNS]
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launch, whyNotHere } = require(path.join(__dirname, '..', 'tests', 'browser', 'browser.cjs'));

async function main() {
  const why = whyNotHere();
  if (why) {
    console.error(why);
    process.exit(77);
  }
  const [file, runsText] = process.argv.slice(2);
  const runs = Number(runsText || 3);
  const browser = await launch();
  const seconds = [];
  try {
    for (let run = 0; run < runs; run += 1) {
      const page = await browser.newPage();
      await page.goto(pathToFileURL(path.resolve(file)).href, { waitUntil: 'load', timeout: 120000 });
      const ms = await page.evaluate(() => {
        const [entry] = performance.getEntriesByType('navigation');
        return entry.loadEventEnd - entry.startTime;
      });
      seconds.push(ms / 1000);
      await page.close();
    }
  } finally {
    await browser.close();
  }
  seconds.sort((a, b) => a - b);
  console.log(`s ${seconds[Math.floor(seconds.length / 2)].toFixed(3)}`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
