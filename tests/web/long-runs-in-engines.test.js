// Long screen listings of niz.html in Chromium, Firefox and WebKit: the
// memory of the engine's page process does not grow with the output. Each
// engine lists 10^4, 10^6 and 10^7 lines in one test, each in a session of
// its own, measured alike; after 10^7 lines the page process settles
// within 64 MiB of where it settles after 10^4 and peaks within 256 MiB of
// that run's peak, above what the engine itself takes for the same lines
// through the same terminal (in WebKit, as measured below). A page that
// keeps the lines it draws must fail the same bound. (Chromium's JS heap,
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

// The bounds, in MiB, above the figures after 10^4 lines: 64 settled and
// 256 at the peak. Measured at load 16 to 24 on 15 cores (other builds
// beside): Chromium settled 12 to 14 MiB above and peaked 151 to 153
// above, Firefox 27 to 32 and 171 to 174. In WebKit most of the growth is
// the engine's own. xterm.js makes some 500 bytes of garbage a line it
// scrolls (an event, two objects a recycled line keeps until it is
// recycled again, old by then), the page none; WebKit's collector lets
// that old garbage grow by 300 MiB and more before it collects it, and
// once the page is idle it collects no more, so the page process settles
// wherever that saw-tooth stood when the drawing ended. The terminal
// alone, given the same 42-byte lines with the same flow
// (true-limit-page.js), grew alike: measured one after another at load
// 1.5 to 6 on 15 cores it settled 33 to 41 MiB above its 10^4 figure and
// peaked 297 to 302 above, niz.html 41 to 160 and 273 to 419; eight
// sessions at once (load 20) settled 168 to 269 above (the terminal
// alone) and 126 to 349 (niz.html), both peaking 333 to 375 above. So in
// WebKit the bound is above the terminal's own growth, measured in the
// same run alike, and its settled bound allows for where the saw-tooth
// stops: 160 MiB more. In six runs niz.html settled -2 to 121 MiB above
// the terminal's growth of the same run, while its peak and its mean
// while drawing stayed within 20 to 50 MiB of the terminal's: where the
// collector stopped, not bytes kept a line. A page that keeps 42 bytes a
// line (400 MiB at 10^7) must fail the bound, and did by 180 MiB.
const margins = { settled: 64, peak: 256 };
const ownGrowth = { WebKit: { settledSpread: 160 } };
// A guard against a hang while the idle collectors are awaited.
const settleAtMost = 90;

// The growth a bound allows: the margins, above the engine's own growth
// where it counts.
function allowed(engine, own) {
  const counted = ownGrowth[engine.name];
  if (!counted) {
    return { ...margins };
  }
  return {
    settled: margins.settled + Math.max(0, own.settled) + counted.settledSpread,
    peak: margins.peak + Math.max(0, own.peak),
  };
}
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
        const settling = { settleAtMost };
        // The engine's own: the same lines through the terminal alone.
        const ownSmall = await measured(engine, trueLimit, 10 ** 4, t, settling);
        const ownLarge = await measured(engine, trueLimit, 10 ** 7, t, settling);
        const own = grown(ownSmall, ownLarge);
        const bound = allowed(engine, own);
        const small = await measured(engine, page, 10 ** 4, t, settling);
        // The longer listings settle alike: given the time it takes.
        const within = { settleAtMost, enough: (settled) => settled <= small.settledMB + bound.settled };
        const middle = await measured(engine, page, 10 ** 6, t, within);
        const large = await measured(engine, page, 10 ** 7, t, within);
        // A page that keeps its lines, measured as niz.html is.
        const keeping = await measured(engine, trueLimit + "&keep", 10 ** 7, t, {
          settleAtMost,
          enough: (settled) => settled <= ownSmall.settledMB + bound.settled,
        });
        figures[engine.name] = {
          load, "10^4": small, "10^6": middle, "10^7": large,
          terminalAlone: { "10^4": ownSmall, "10^7": ownLarge, grown: own },
          keepingLines: { "10^7": keeping, grown: grown(ownSmall, keeping) },
          allowed: bound,
        };
        for (const [n, f] of [["10^4", small], ["10^6", middle], ["10^7", large], ["alone 10^4", ownSmall],
          ["alone 10^7", ownLarge], ["keeping 10^7", keeping]]) {
          t.diagnostic(`${engine.name} at load ${load}, ${n} lines: settled ${f.settledMB} MB ` +
            `(after ${f.settledAfterSeconds} s), peak ${f.peakMB} MB, drawn in ${f.seconds} s`);
          assert.equal(f.status, 0, `${engine.name}: the run's status at ${n} lines`);
        }
        const niz = grown(small, large);
        t.diagnostic(`${engine.name}: niz.html grew ${niz.settled} MB settled, ${niz.peak} MB peak; ` +
          `the terminal alone ${own.settled} and ${own.peak}; allowed ${bound.settled} and ${bound.peak}`);
        assert.ok(niz.settled <= bound.settled,
          `${engine.name}: settled at ${large.settledMB} MB after 10^7 lines, ${small.settledMB} MB after 10^4`);
        assert.ok(niz.peak <= bound.peak,
          `${engine.name}: a peak of ${large.peakMB} MB at 10^7 lines, ${small.peakMB} MB at 10^4`);
        assert.ok(grown(ownSmall, keeping).settled > bound.settled,
          `${engine.name}: a page keeping 42 bytes a line settled at ${keeping.settledMB} MB after 10^7 lines, ` +
            `within the bound (${ownSmall.settledMB} MB + ${bound.settled})`);
      });
    });
  }
});

after(() => {
  fs.writeFileSync(path.join(out, "long-runs-in-engines.json"), JSON.stringify(figures, null, 2) + "\n");
});
