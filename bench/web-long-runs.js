// Long screen listings in niz.html in each browser engine: the peak and
// settled resident memory of the engine's page process, the longest gap
// between the ticks of a 20 ms timer in the page while it draws, and how
// long the drawing takes, measured as the browser pass measures them.
//
//   NIZ_PAGE=build-web/niz.html xvfb-run -a node bench/web-long-runs.js [n...]
// (default n = 10^4 and 10^6). NIZ_ENGINES narrows the engines, as in the
// browser pass; prints one JSON object, engine by engine and n by n.
"use strict";
const path = require("node:path");
const { pathToFileURL } = require("node:url");

const engineFolder = path.join(__dirname, "..", "tests", "web", "engines");
const { longListing } = require(path.join(engineFolder, "long-listing"));

async function main() {
  const sizes = process.argv.slice(2).map(Number);
  const names = (process.env.NIZ_ENGINES || "chromium,firefox,webkit").split(",");
  const url = pathToFileURL(path.resolve(process.env.NIZ_PAGE)).href + "?measure";
  const figures = {};
  for (const engine of names.map((name) => require(path.join(engineFolder, name.trim())))) {
    const missing = engine.missing();
    if (missing) {
      console.error(`${engine.name} skipped: ${missing}`);
      continue;
    }
    figures[engine.name] = {};
    for (const n of sizes.length ? sizes : [10 ** 4, 10 ** 6]) {
      figures[engine.name][n] = await longListing(engine, url, n, { settleAtMost: 60 });
      console.error(engine.name, n, JSON.stringify(figures[engine.name][n]));
    }
  }
  console.log(JSON.stringify(figures, null, 2));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
