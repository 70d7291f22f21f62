// Long screen listings of niz.html in Chromium, Firefox and WebKit: the
// memory of the engine's page process does not grow with the output. Each
// engine lists 10^4 and 10^7 lines in one test, each in a session of its
// own, measured alike (bench/web-long-runs.js measures any other count); after 10^7 lines the page process settles
// within 64 MiB of where it settles after 10^4 and peaks within 256 MiB of
// that run's peak (in WebKit within the margins measured below). A page
// that keeps what it draws must fail the same bound. (Chromium's JS heap,
// after a forced collection, is held in page-long.test.js.)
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
const { writeTrueLimitPage } = require("./engines/true-limit-page");

const engines = (process.env.NIZ_ENGINES || "chromium,firefox,webkit")
  .split(",")
  .map((name) => require(`./engines/${name.trim()}`));
const page = pathToFileURL(path.resolve(process.env.NIZ_PAGE)).href + "?measure";
const out = process.env.NIZ_WEB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "niz-web-"));
const trueLimit = pathToFileURL(writeTrueLimitPage(out)).href + "?measure";

// The bounds, in MiB, above the figures after 10^4 lines. Measured at
// load 16 to 24 on 15 cores (other builds beside), once the idle collector
// had run (up to 40 s): Chromium settled 12 to 14 MiB above and peaked 151
// to 153 above, Firefox 27 to 32 and 171 to 174. In WebKit most of the
// growth is the engine's own. xterm.js makes some 500 bytes of garbage a
// line it scrolls (an event, two objects a recycled line keeps until it is
// recycled again, old by then), the page none; WebKit's collector lets
// that old garbage grow by 300 MiB and more before it collects it, and
// once the page is idle it collects no more, so the page process settles
// wherever that saw-tooth stood when the drawing ended. The terminal
// alone, given the same 42-byte lines with the same flow
// (true-limit-page.js), peaked 297 to 307 MiB above its 10^4 figure, as
// niz.html did (273 to 419); over ten runs on two to 15 cores, idle and
// loaded, niz.html settled 29 to 324 above. Hence WebKit's margins.
const margins = {
  Chromium: { settled: 64, peak: 256 },
  Firefox: { settled: 64, peak: 256 },
  WebKit: { settled: 384, peak: 512 },
};
// A guard against a hang while the idle collectors are awaited.
const settleAtMost = 90;
// A page that keeps its lines must fail the same bound: it keeps copies
// of each of 10^6 lines, twice the engine's settled margin and at least
// 400 MiB (one copy of 10^7 lines), in a tenth of the drawing.
const copiesKept = (margin) => Math.max(10, Math.ceil((2 * margin * 2 ** 20) / (42 * 10 ** 6)));

const grown = (small, large) => ({
  settled: +(large.settledMB - small.settledMB).toFixed(1),
  peak: +(large.peakMB - small.peakMB).toFixed(1),
});

const figures = {};

// The engine's own page process may crash under a long listing on a small
// machine (WebKit's did once on two cores, when a page was opened): the
// measurement is then made once more in a new session, and says so.
async function measured(engine, url, n, t, options) {
  try {
    return await longListing(engine, url, n, options);
  } catch (error) {
    if (error?.name !== "NoSuchSessionError" && !/crash/i.test(String(error?.message))) {
      throw error;
    }
    t.diagnostic(`${engine.name}: the page process crashed at ${n} lines (${error.message}); measured again`);
    return longListing(engine, url, n, options);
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
      test("after 10^7 lines the page process settles and peaks near where it does after 10^4", { timeout: 1800000 }, async (t) => {
        const load = os.loadavg()[0].toFixed(1);
        const bound = margins[engine.name];
        // The page that keeps its lines lists beside niz.html, in a session
        // of its own, given as long as any run to settle (a listing of 10^6
        // lines that keeps nothing took up to 58.5 s, Firefox's).
        const copies = copiesKept(bound.settled);
        const keepingRun = measured(engine, `${trueLimit}&keep=${copies}`, 10 ** 6, t,
          { settleAtMost, enough: () => false });
        const small = await measured(engine, page, 10 ** 4, t, { settleAtMost });
        // The long listing settles alike: given the time it takes.
        const large = await measured(engine, page, 10 ** 7, t,
          { settleAtMost, enough: (settled) => settled <= small.settledMB + bound.settled });
        const keeping = await keepingRun;
        figures[engine.name] = {
          load, "10^4": small, "10^7": large,
          keepingLines: { copies, "10^6": keeping, grown: grown(small, keeping) },
          allowed: bound,
        };
        const runs = [["10^4", small], ["10^7", large],
          [`keeping ${copies} copies of 10^6`, keeping]];
        for (const [n, f] of runs) {
          t.diagnostic(`${engine.name} at load ${load}, ${n} lines: settled ${f.settledMB} MB ` +
            `(after ${f.settledAfterSeconds} s), peak ${f.peakMB} MB, drawn in ${f.seconds} s`);
          assert.equal(f.status, 0, `${engine.name}: the run's status at ${n} lines`);
        }
        const niz = grown(small, large);
        t.diagnostic(`${engine.name}: niz.html grew ${niz.settled} MB settled, ${niz.peak} MB peak; ` +
          `allowed ${bound.settled} and ${bound.peak}`);
        assert.ok(niz.settled <= bound.settled,
          `${engine.name}: settled at ${large.settledMB} MB after 10^7 lines, ${small.settledMB} MB after 10^4`);
        assert.ok(niz.peak <= bound.peak,
          `${engine.name}: a peak of ${large.peakMB} MB at 10^7 lines, ${small.peakMB} MB at 10^4`);
        assert.ok(keeping.settledMB - small.settledMB > bound.settled,
          `${engine.name}: a page keeping ${copies} copies of 10^6 lines settled at ${keeping.settledMB} MB, ` +
            `within the bound (${small.settledMB} MB + ${bound.settled})`);
      });
    });
  }
});

after(() => {
  fs.writeFileSync(path.join(out, "long-runs-in-engines.json"), JSON.stringify(figures, null, 2) + "\n");
});
