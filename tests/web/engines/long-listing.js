// A long screen listing in a session of an engine's own, and the memory
// of its page process: the peak while the listing is drawn, and where it
// settles after. The browser pass's bound and the benchmark measure alike.
"use strict";
const { pageMemory } = require("./page-memory");

const megabytes = (bytes) => +(bytes / 2 ** 20).toFixed(1);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Run in a page: the longest gap between the ticks of a 20 ms timer beyond
// its 20 ms, in window.probe.longestGap, from now on.
function timerGapProbe() {
  window.probe = { ...window.probe, longestGap: 0 };
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    window.probe.longestGap = Math.max(window.probe.longestGap, now - last - 20);
    last = now;
  }, 20);
}

// Lists `n` lines ("n, step 1, start 0, the screen") in a new session of
// `engine` on `url` (the page with ?measure). Settled is the least of the
// samples, twice a second, after the listing is shown, from
// `settleSeconds` on: once it is `enough(settled MB)` where that is
// given, else once it has not fallen by a MiB for `stillSeconds`;
// `settleAtMost` is a guard against a hang. subtle: the engines give
// memory back by an idle collector, tens of seconds after a long listing
// on a loaded machine (Chromium's after readings flat for 20 s), so what
// stays is what the page process comes down to given that time.
async function longListing(engine, url, n,
  { settleSeconds = 10, stillSeconds = 20, settleAtMost = 10, enough = null } = {}) {
  const session = await engine.launch();
  let sampler = null;
  try {
    const tab = await session.open(url, { width: 820, height: 720 });
    await tab.waitFor("window.niz && window.niz.record.waiting");
    await tab.evaluate(`(${timerGapProbe})(), true`);
    let peak = pageMemory(engine.name, session.pid);
    sampler = setInterval(() => {
      peak = Math.max(peak, pageMemory(engine.name, session.pid));
    }, 100);
    const started = Date.now();
    for (const answer of [`${n}\r`, "1 0\r", "1\r"]) {
      await tab.waitFor("window.niz.record.waiting");
      await tab.type(answer);
    }
    await tab.waitFor("window.niz.record.shownMs !== null", 1800000);
    const seconds = (Date.now() - started) / 1000;
    let settled = Infinity;
    let waited = 0;
    let fell = 0; // when the least sample last fell by a MiB
    for (;;) {
      await sleep(500);
      waited += 0.5;
      const now = pageMemory(engine.name, session.pid);
      if (now < settled - 2 ** 20) {
        fell = waited;
      }
      settled = Math.min(settled, now);
      const done = enough ? enough(megabytes(settled)) : waited - fell >= stillSeconds;
      if (waited >= settleAtMost || (waited >= settleSeconds && done)) {
        break;
      }
    }
    clearInterval(sampler);
    const got = await tab.evaluate("({ status: window.niz.record.status, gap: window.probe.longestGap })");
    return {
      status: got.status,
      seconds,
      peakMB: megabytes(peak),
      settledMB: megabytes(settled),
      settledAfterSeconds: waited,
      longestTimerGapMs: +got.gap.toFixed(1),
    };
  } finally {
    clearInterval(sampler);
    await session.close();
  }
}

module.exports = { longListing, megabytes, timerGapProbe };
