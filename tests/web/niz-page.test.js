// niz.html opened from disk in headless Chromium: what the page does besides
// the dialogues, which dialogues-in-engines.test.js compares with the Linux
// program's in every engine.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), CHROMIUM.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, openPage } = require("./page-harness");

const shared = sharedBrowser();

test("an integer division by zero is reported as R6003", async () => {
  const page = await openPage(shared.browser);
  try {
    await page.evaluate(() => window.niz.divideForTest(1, 0));
    const got = await page.evaluate(() => ({ ...window.niz.record }));
    assert.equal(got.transcript, "unesite broj elemenata niza\r\n\r\nrun-time error R6003\r\n- integer divide by 0\r\n\r\n",
    );
    assert.equal(got.status, 255);
  } finally {
    await page.close();
  }
});
