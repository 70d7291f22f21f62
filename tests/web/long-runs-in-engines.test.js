// Long screen listings of niz.html in Chromium, Firefox and WebKit: the
// memory of the engine's page process does not grow with the output. Each
// engine lists 10^4, 10^6 and 10^7 lines in one test, each in a session of
// its own, measured alike; after 10^7 lines the page process settles
// within a margin of where it settles after 10^4 and peaks within a margin
// of that run's peak: 64 and 256 MiB in Chromium and Firefox, wider in
// WebKit, as measured below. (Chromium's JS heap, after a forced
// collection, is held in page-long.test.js.)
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

// The bounds, in MiB, above the figures after 10^4 lines. Measured at
// load 16 to 24 on 15 cores (other builds beside), once the idle collector
// had run (up to 40 s): Chromium settled 12 to 14 MiB above and peaked 151
// to 153 above, Firefox 27 to 32 and 171 to 174. WebKit's page process
// settled 29 to 153 MiB above in six runs and peaked 184 to 414 above; its
// peak is mostly reached by 10^6 lines (569 to 656 MiB; 568 to 794 at 10^7)
// and is the engine's slack while it draws flat out, not the output.
// On two cores WebKit settled 211 MiB above at load 18.5, and 304 above
// on an idle machine; 384 MiB still finds a page that keeps 41 bytes a line.
const margins = {
  Chromium: { settled: 64, peak: 256 },
  Firefox: { settled: 64, peak: 256 },
  WebKit: { settled: 384, peak: 512 },
};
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

// The engines list side by side: most of each test is the wait for an
// idle collector, which the others' waits can share.
describe("long runs", { concurrency: true }, () => {
  for (const engine of engines) {
    const missing = engine.missing();
    if (missing) {
      console.log(`web pass: long runs in ${engine.name} skipped: ${missing}`);
    }
    describe(`long runs in ${engine.name}`, { skip: missing || false }, () => {
      test("after 10^7 lines the page process settles and peaks near where it does after 10^4", { timeout: 1200000 }, async (t) => {
        const load = os.loadavg()[0].toFixed(1);
        const small = await measured(engine, 10 ** 4, t);
        const margin = margins[engine.name];
        // The longer listings settle alike: given the time it takes.
        const settling = { settleAtMost, enough: (settled) => settled <= small.settledMB + margin.settled };
        const middle = await measured(engine, 10 ** 6, t, settling);
        const large = await measured(engine, 10 ** 7, t, settling);
        figures[engine.name] = { load, "10^4": small, "10^6": middle, "10^7": large };
        for (const [n, f] of [["10^4", small], ["10^6", middle], ["10^7", large]]) {
          t.diagnostic(`${engine.name} at load ${load}, ${n} lines: settled ${f.settledMB} MB ` +
            `(after ${f.settledAfterSeconds} s), peak ${f.peakMB} MB, drawn in ${f.seconds} s`);
          assert.equal(f.status, 0, `${engine.name}: the run's status at ${n} lines`);
        }
        assert.ok(large.settledMB <= small.settledMB + margin.settled,
          `${engine.name}: settled at ${large.settledMB} MB after 10^7 lines, ${small.settledMB} MB after 10^4`);
        assert.ok(large.peakMB <= small.peakMB + margin.peak,
          `${engine.name}: a peak of ${large.peakMB} MB at 10^7 lines, ${small.peakMB} MB at 10^4`);
      });
    });
  }
});

after(() => {
  fs.writeFileSync(path.join(out, "long-runs-in-engines.json"), JSON.stringify(figures, null, 2) + "\n");
});
