// What every page test of this folder begins with: a skip (status 77) when the browser cannot run
// here, one browser for the whole file, and where the screenshots go.
'use strict';

const fs = require('node:fs');
const test = require('node:test');
const { whyNotHere, launch } = require('./browser.cjs');
const { scratchDirectory } = require('./coursh.cjs');

// The suite's browser is there from the first test on; the source tree, the screenshots' folder
// and doc/'s (set only by make screenshots) come from the environment CTest gives.
function pageSuite() {
  const why = whyNotHere();
  if (why) {
    console.log(`skipped: ${why}`);
    process.exit(77);
  }
  const suite = {
    source: process.env.COURSH_SOURCE_DIR,
    shots: process.env.COURSH_SHOTS || scratchDirectory('shots'),
    docShots: process.env.COURSH_DOC_SHOTS,
    browser: null,
  };
  // Each test file makes the folder itself: the page tests run side by side, in no set order.
  fs.mkdirSync(suite.shots, { recursive: true });
  test.before(async () => { suite.browser = await launch(); });
  test.after(async () => { if (suite.browser) await suite.browser.close(); });
  return suite;
}

module.exports = { pageSuite };
