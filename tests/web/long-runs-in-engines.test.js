// Long screen listings of niz.html in Firefox and WebKit: the memory of the
// engine's page process after the listing does not grow with the output,
// and the run ends as it should. (Chromium's, measured after a forced
// collection, is in page-long.test.js.)
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html); NIZ_ENGINES may name the
// engines. An engine that is missing here is skipped with a line saying why.
"use strict";
const { describe, test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { pageMemory } = require("./engines/page-memory");

const engines = (process.env.NIZ_ENGINES || "firefox,webkit")
  .split(",")
  .map((name) => require(`./engines/${name.trim()}`));
const page = pathToFileURL(path.resolve(process.env.NIZ_PAGE)).href;
const megabytes = (bytes) => +(bytes / 2 ** 20).toFixed(1);

// The page process's memory once the listing of `n` lines is on the
// screen, in a session of its own: the least of five seconds' samples, and
// of up to thirty while it is not yet `enough`. subtle: an engine's
// collector frees late, WebKit's by seconds on a loaded machine, so what
// stays is what it comes down to given that time.
async function afterListing(engine, n, enough) {
  const session = await engine.launch();
  try {
    const tab = await session.open(page, { width: 820, height: 720 });
    for (const answer of [`${n}\r`, "1 0\r", "1\r"]) {
      await tab.waitFor("window.niz && window.niz.record.waiting");
      await tab.type(answer);
    }
    await tab.waitFor("window.niz.record.shownMs !== null", 300000);
    assert.equal(await tab.evaluate("window.niz.record.status"), 0, `${engine.name}: the run's status at ${n}`);
    let least = Infinity;
    for (let sample = 0; sample < 10 || (sample < 60 && !enough(least)); sample += 1) {
      await new Promise((resolve) => setTimeout(resolve, 500));
      least = Math.min(least, pageMemory(engine.name, session.pid));
    }
    return least;
  } finally {
    await session.close();
  }
}

// The engine's own page process may crash under a long listing on a small
// machine (WebKit's did once on two cores, when a page was opened): the
// measurement is then made once more in a new session, and says so.
async function measured(engine, n, t, enough = () => false) {
  try {
    return await afterListing(engine, n, enough);
  } catch (error) {
    if (error?.name !== "NoSuchSessionError" && !/crash/i.test(String(error?.message))) {
      throw error;
    }
    t.diagnostic(`${engine.name}: the page process crashed at ${n} lines (${error.message}); measured again`);
    return afterListing(engine, n, enough);
  }
}

for (const engine of engines) {
  const missing = engine.missing();
  if (missing) {
    console.log(`web pass: long runs in ${engine.name} skipped: ${missing}`);
  }
  describe(`long runs in ${engine.name}`, { skip: missing || false }, () => {
    test("the page process holds no more after 10^7 lines than after 10^6", { timeout: 900000 }, async (t) => {
      // Both runs fill the terminal's 20,000 lines of scrollback, so what
      // the larger one holds beyond the margin (the engine's own slack, up
      // to 150 MB here) it holds for its output, 378 MB more of it.
      const margin = 224;
      const smaller = megabytes(await measured(engine, 10 ** 6, t));
      const larger = megabytes(await measured(engine, 10 ** 7, t, (least) => megabytes(least) <= smaller + margin));
      t.diagnostic(`${engine.name}: ${smaller} MB after 10^6 lines, ${larger} MB after 10^7`);
      assert.ok(larger <= smaller + margin, `${engine.name}: ${larger} MB after 10^7 lines, ${smaller} MB after 10^6`);
    });
  });
}
