// Long screen listings of niz.html in Chromium, Firefox and WebKit: the
// memory of the engine's page process does not grow with the output. Each
// engine lists 10^4, 10^6 and 10^7 lines in one test, each in a session of
// its own, measured alike; after 10^7 lines the page process settles
// within 64 MiB of where it settles after 10^4 and peaks within 256 MiB of
// that run's peak. (Chromium's JS heap, after a forced collection, is held
// in page-long.test.js.)
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), NIZ_WEB_OUT (a folder for
// long-runs-in-engines.json); NIZ_ENGINES may name the engines. An engine
// that is missing here is skipped with a line saying why.
"use strict";
const { describe, test, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { longListing } = require("./engines/long-listing");

const engines = (process.env.NIZ_ENGINES || "chromium,firefox,webkit")
  .split(",")
  .map((name) => require(`./engines/${name.trim()}`));
const page = pathToFileURL(path.resolve(process.env.NIZ_PAGE)).href + "?measure";
const out = process.env.NIZ_WEB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "niz-web-"));

// The bounds, in MiB. Measured beside 20 busy processes on 15 cores, the
// page process settled 12 (Chromium), 28 (Firefox) and 29 (WebKit) MiB
// above its figure after 10^4 lines once its idle collector had run (up to
// 40 s), and peaked 151, 172 and 207 MiB above: 64 and 256 leave each
// engine room for the slack of a loaded machine.
const settledMargin = 64;
const peakMargin = 256;
// What the idle collectors take on a loaded machine.
const settleAtMost = 90;

const figures = {};

// The engine's own page process may crash under a long listing on a small
// machine (WebKit's did once on two cores, when a page was opened): the
// measurement is then made once more in a new session, and says so.
async function measured(engine, n, t, options) {
  try {
    return await longListing(engine, page, n, options);
  } catch (error) {
    if (error?.name !== "NoSuchSessionError" && !/crash/i.test(String(error?.message))) {
      throw error;
    }
    t.diagnostic(`${engine.name}: the page process crashed at ${n} lines (${error.message}); measured again`);
    return longListing(engine, page, n, options);
  }
}

for (const engine of engines) {
  const missing = engine.missing();
  if (missing) {
    console.log(`web pass: long runs in ${engine.name} skipped: ${missing}`);
  }
  describe(`long runs in ${engine.name}`, { skip: missing || false }, () => {
    test("after 10^7 lines the page process settles and peaks near where it does after 10^4", { timeout: 1200000 }, async (t) => {
      const load = os.loadavg()[0].toFixed(1);
      const small = await measured(engine, 10 ** 4, t);
      const middle = await measured(engine, 10 ** 6, t, { settleAtMost });
      const large = await measured(engine, 10 ** 7, t, {
        settleAtMost,
        enough: (settled) => settled <= small.settledMB + settledMargin,
      });
      figures[engine.name] = { load, 1e4: small, 1e6: middle, 1e7: large };
      for (const [n, f] of [["10^4", small], ["10^6", middle], ["10^7", large]]) {
        t.diagnostic(`${engine.name} at load ${load}, ${n} lines: settled ${f.settledMB} MB ` +
          `(after ${f.settledAfterSeconds} s), peak ${f.peakMB} MB, drawn in ${f.seconds} s`);
        assert.equal(f.status, 0, `${engine.name}: the run's status at ${n} lines`);
      }
      assert.ok(large.settledMB <= small.settledMB + settledMargin,
        `${engine.name}: settled at ${large.settledMB} MB after 10^7 lines, ${small.settledMB} MB after 10^4`);
      assert.ok(large.peakMB <= small.peakMB + peakMargin,
        `${engine.name}: a peak of ${large.peakMB} MB at 10^7 lines, ${small.peakMB} MB at 10^4`);
    });
  });
}

after(() => {
  fs.writeFileSync(path.join(out, "long-runs-in-engines.json"), JSON.stringify(figures, null, 2) + "\n");
});
