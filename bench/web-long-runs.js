// Long screen listings in niz.html in each browser engine: the peak and
// settled resident memory of the engine's page process, the longest gap
// between the ticks of a 20 ms timer in the page while it draws, and how
// long the drawing takes.
//
//   NIZ_PAGE=build-web/niz.html xvfb-run -a node bench/web-long-runs.js [n...]
// (default n = 10^4 and 10^6). NIZ_ENGINES narrows the engines, as in the
// browser pass; prints one JSON object, engine by engine and n by n.
"use strict";
const path = require("node:path");
const { pathToFileURL } = require("node:url");

const engineFolder = path.join(__dirname, "..", "tests", "web", "engines");
const { pageMemory } = require(path.join(engineFolder, "page-memory"));

// Started in the page at the first prompt, before the listing is drawn.
const probe = `(() => {
  window.probe = { longestGap: 0 };
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    window.probe.longestGap = Math.max(window.probe.longestGap, now - last - 20);
    last = now;
  }, 20);
  return true;
})()`;

const megabytes = (bytes) => +(bytes / 2 ** 20).toFixed(1);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function measure(engine, session, n) {
  const tab = await session.open(pathToFileURL(path.resolve(process.env.NIZ_PAGE)).href, { width: 820, height: 720 });
  try {
    await tab.waitFor("window.niz && window.niz.record.waiting");
    await tab.evaluate(probe);
    const before = pageMemory(engine.name, session.pid);
    let peak = before;
    const sampler = setInterval(() => {
      peak = Math.max(peak, pageMemory(engine.name, session.pid));
    }, 100);
    const started = Date.now();
    for (const answer of [`${n}\r`, "1 0\r", "1\r"]) {
      await tab.waitFor("window.niz.record.waiting");
      await tab.type(answer);
    }
    await tab.waitFor("window.niz.record.shownMs !== null", 1800000);
    const seconds = (Date.now() - started) / 1000;
    clearInterval(sampler);
    await sleep(2000);
    const got = await tab.evaluate("({ gap: window.probe.longestGap, status: window.niz.record.status })");
    return {
      status: got.status,
      seconds,
      pageProcessBeforeMB: megabytes(before),
      pageProcessPeakMB: megabytes(peak),
      pageProcessAfterMB: megabytes(pageMemory(engine.name, session.pid)),
      longestTimerGapMs: +got.gap.toFixed(1),
    };
  } finally {
    await tab.close();
  }
}

async function main() {
  const sizes = process.argv.slice(2).map(Number);
  const names = (process.env.NIZ_ENGINES || "chromium,firefox,webkit").split(",");
  const figures = {};
  for (const engine of names.map((name) => require(path.join(engineFolder, name.trim())))) {
    const missing = engine.missing();
    if (missing) {
      console.error(`${engine.name} skipped: ${missing}`);
      continue;
    }
    const session = await engine.launch();
    try {
      figures[engine.name] = { version: session.version };
      for (const n of sizes.length ? sizes : [10 ** 4, 10 ** 6]) {
        figures[engine.name][n] = await measure(engine, session, n);
        console.error(engine.name, n, JSON.stringify(figures[engine.name][n]));
      }
    } finally {
      await session.close();
    }
  }
  console.log(JSON.stringify(figures, null, 2));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
