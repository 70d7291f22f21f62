// Long screen listings in the page: its memory does not grow with the
// output, it takes a key within 200 ms all through the drawing, Ctrl-C
// stops the drawing, and the saved output holds every byte. The gap
// between a timer's ticks is measured beside it: timers wait behind the
// drawing's own tasks, keys do not.
//
// n = 10^4, 10^6 and 10^7 (the last about 20 s of drawing; NIZ_WEB_LONG=0
// leaves it out). The figures go to NIZ_WEB_OUT/long-runs.json.
"use strict";
const { test, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { sharedBrowser, openPage, type, downloadedFile, out } = require("./page-harness");
const { writeTrueLimitPage } = require("./engines/true-limit-page");
const { timerGapProbe } = require("./engines/long-listing");

const shared = sharedBrowser();

// Run in the page before its own script: the longest task the browser
// saw, and the timer's longest gap.
function taskProbe() {
  window.probe = { ...window.probe, longestTask: 0 };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.probe.longestTask = Math.max(window.probe.longestTask, entry.duration);
    }
  }).observe({ type: "longtask", buffered: true });
}
const probe = `(${taskProbe})(); (${timerGapProbe})();`;

// The resident memory of the browser's page processes, in bytes.
function rendererMemory(browserPid) {
  let total = 0;
  for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, "latin1");
      if (!command.includes("--type=renderer") || command.includes("--extension-process")) {
        continue;
      }
      const status = fs.readFileSync(`/proc/${pid}/status`, "latin1");
      const parent = Number(/PPid:\s+(\d+)/.exec(status)[1]);
      if (parent !== browserPid && !isChildOf(parent, browserPid)) {
        continue;
      }
      total = Math.max(total, Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024);
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

function isChildOf(pid, ancestor) {
  for (let step = 0; step < 4 && pid > 1; step += 1) {
    const status = fs.readFileSync(`/proc/${pid}/status`, "latin1");
    pid = Number(/PPid:\s+(\d+)/.exec(status)[1]);
    if (pid === ancestor) {
      return true;
    }
  }
  return false;
}

// The screen output of "n, step 1, start 0, the screen", as it is written.
function expectedSize(n) {
  let size = "unesite broj elemenata niza\r\n".length + String(n).length + 2;
  size += "d(i+1)=b+d(i) i d(0)=k\r\nunesite b i k \r\n1 0\r\n".length;
  size += "ako zelite ispis na ekran pritisni 1\r\nako zelite ispis u datoteku 'nizovi' pritisni 2\r\n1\r\n".length;
  size += n * 40 + (n - 1) * 2; // the listing's lines, a line end between them
  size += "\r\nStop - Program terminated.\r\n\r\n".length;
  return size;
}

const figures = {};
const sizes = [10 ** 4, 10 ** 6, ...(process.env.NIZ_WEB_LONG === "0" ? [] : [10 ** 7])];

for (const n of sizes) {
  test(`a listing of ${n} lines on the screen`, { timeout: 600000 }, async () => {
    const page = await openPage(shared.browser, { query: "?measure", before: probe });
    const browserPid = shared.browser.process().pid;
    let peak = rendererMemory(browserPid);
    const sampler = setInterval(() => {
      peak = Math.max(peak, rendererMemory(browserPid));
    }, 100);
    try {
      await page.cdp.send("Performance.enable");
      const started = Date.now();
      await type(page, `${n}\r`);
      await page.waitForFunction(() => window.niz.record.waiting);
      await type(page, "1 0\r");
      await page.waitForFunction(() => window.niz.record.waiting);
      // From here on: the listing and its drawing.
      await page.evaluate(() => Object.assign(window.probe, { longestTask: 0, longestGap: 0 }));
      await type(page, "1\r");
      // A key pressed every 50 ms while the listing is drawn: the time
      // until the page has taken it.
      let slowestKey = 0;
      while (!(await page.evaluate(() => window.niz.record.shownMs !== null))) {
        const pressed = Date.now();
        await page.keyboard.press("Shift");
        slowestKey = Math.max(slowestKey, Date.now() - pressed);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      const seconds = (Date.now() - started) / 1000;
      clearInterval(sampler);
      // What stays once the collector has taken the garbage of the drawing.
      await page.cdp.send("HeapProfiler.collectGarbage");
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const settled = rendererMemory(browserPid);
      const { metrics } = await page.cdp.send("Performance.getMetrics");
      const heap = metrics.find((metric) => metric.name === "JSHeapUsedSize").value;
      const probed = await page.evaluate(() => ({ ...window.probe, record: { ...window.niz.record } }));
      figures[n] = {
        seconds,
        heapMB: +(heap / 2 ** 20).toFixed(1),
        rendererPeakMB: +(peak / 2 ** 20).toFixed(1),
        rendererAfterCollectionMB: +(settled / 2 ** 20).toFixed(1),
        slowestKeyMs: slowestKey,
        longestTaskMs: probed.longestTask,
        longestTimerGapMs: +probed.longestGap.toFixed(1),
        firstPromptMs: probed.record.openedToFirstPromptMs,
        runMs: probed.record.endedMs - probed.record.lastAnswerMs,
        shownMs: probed.record.shownMs - probed.record.lastAnswerMs,
      };
      assert.equal(probed.record.status, 0);
      assert.equal(probed.record.transcript, null, "nothing kept for a test unless it asks");
      assert.ok(probed.longestTask <= 200, `the longest task ${probed.longestTask} ms`);
      assert.ok(slowestKey <= 200, `a key taken after ${slowestKey} ms`);
      // A screen reader finds the end of the listing in the terminal's rows.
      await page.waitForFunction(() =>
        [...document.querySelectorAll(".xterm-accessibility-tree [role=listitem]")].some((row) =>
          row.textContent.startsWith("Stop - Program terminated.")), { timeout: 5000 });
      if (n === 10 ** 4) {
        await page.click("#save-output");
        const saved = await downloadedFile(page, "niz-screen.txt");
        assert.equal(saved.length, expectedSize(n), "the saved output holds every byte");
        assert.ok(saved.toString("latin1").endsWith("i=10000         d=     10000.0000\r\nStop - Program terminated.\r\n\r\n"));
      }
    } finally {
      clearInterval(sampler);
      await page.close();
    }
  });
}

after(() => {
  fs.writeFileSync(path.join(out, "long-runs.json"), JSON.stringify(figures, null, 2));
});

test("memory does not grow with the output", () => {
  const small = figures[10 ** 4];
  assert.ok(small && figures[10 ** 6], "10^4 and 10^6 measured");
  // The terminal's 20,000 lines of scrollback are full only in the larger
  // runs: they take up to 24 MB (80 cells of 12 bytes a line), and the rest
  // of the margin is the collector's slack.
  for (const n of sizes.slice(1)) {
    const large = figures[n];
    assert.ok(large.heapMB <= small.heapMB + 32, `heap ${large.heapMB} MB at ${n}, ${small.heapMB} MB at 10^4`);
    assert.ok(large.rendererAfterCollectionMB <= small.rendererAfterCollectionMB + 48,
      `renderer ${large.rendererAfterCollectionMB} MB at ${n}, ${small.rendererAfterCollectionMB} MB at 10^4`);
  }
});

// A listing of `n` lines on `page` with the processor slowed `rate` times:
// the longest task from the last answer to the end of the drawing.
async function slowedListing(page, n, rate) {
  await page.cdp.send("Emulation.setCPUThrottlingRate", { rate });
  try {
    for (const answer of [`${n}\r`, "1 0\r"]) {
      await page.waitForFunction(() => window.niz.record.waiting);
      await type(page, answer);
    }
    await page.waitForFunction(() => window.niz.record.waiting);
    await page.evaluate(() => Object.assign(window.probe, { longestTask: 0, longestGap: 0 }));
    await type(page, "1\r");
    await page.waitForFunction(() => window.niz.record.shownMs !== null, { timeout: 600000, polling: 100 });
    return await page.evaluate(() => ({ longestTask: window.probe.longestTask, record: { ...window.niz.record } }));
  } finally {
    await page.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  }
}

// subtle: on a processor slowed 20 times the terminal's own tasks (a
// parse of its pieces, a redraw of its rows with the style and layout it
// asks for) take 150 to 330 ms, so the page is measured beside the
// terminal alone, given the same lines with the same flow
// (engines/true-limit-page.js). Measured at load 7 on 15 cores: the
// terminal alone 245 and 332 ms, niz.html 221 and 225 ms; before the
// program gave way after each write, 297 to 420 ms, 264 of them the
// program's 2 MiB stretch. The bound on the bytes finds that stretch
// whatever the machine's speed; the bound on the time allows for the
// spread of the terminal's tasks.
test("with the processor slowed 20 times a listing gives way after each of the program's writes", { timeout: 900000 }, async () => {
  const n = 10 ** 5;
  const alone = await openPage(shared.browser, {
    url: pathToFileURL(writeTrueLimitPage(out)).href, viewport: { width: 820, height: 720 }, before: probe,
  });
  let terminal = null;
  try {
    await alone.focus(".xterm-helper-textarea");
    terminal = await slowedListing(alone, n, 20);
  } finally {
    await alone.close();
  }
  const page = await openPage(shared.browser, { query: "?measure", viewport: { width: 820, height: 720 }, before: probe });
  try {
    const slowed = await slowedListing(page, n, 20);
    figures.slowed20 = {
      longestTaskMs: slowed.longestTask,
      terminalAloneLongestTaskMs: terminal.longestTask,
      longestStretchBytes: slowed.record.longestStretchBytes,
    };
    assert.equal(slowed.record.status, 0);
    // One write of the program: 256 KiB held, and a line beyond them.
    assert.ok(slowed.record.longestStretchBytes <= (256 << 10) + 64,
      `the program wrote ${slowed.record.longestStretchBytes} bytes before it gave way`);
    assert.ok(slowed.longestTask <= 1.5 * terminal.longestTask,
      `the longest task ${slowed.longestTask} ms, the terminal's alone ${terminal.longestTask} ms`);
  } finally {
    await page.close();
  }
});

test("Ctrl-C during the drawing of a long listing stops it and says so", async () => {
  const page = await openPage(shared.browser, { query: "?measure" });
  try {
    await type(page, "1000000\r");
    await page.waitForFunction(() => window.niz.record.waiting);
    await type(page, "1 0\r");
    await page.waitForFunction(() => window.niz.record.waiting);
    await type(page, "1\r");
    await new Promise((resolve) => setTimeout(resolve, 300));
    await type(page, "\x03");
    await page.waitForFunction(() => window.niz.record.shownMs !== null, { timeout: 5000 });
    const record = await page.evaluate(() => ({ ...window.niz.record }));
    assert.equal(record.status, 130, "the run is interrupted");
    assert.ok(record.shownMs - record.lastAnswerMs < 1500, "the drawing stopped");
    const status = await page.$eval("#status", (element) => element.textContent);
    assert.match(status, /interrupted by Ctrl-C, exit status 130\..*Ctrl-C stopped the drawing/);
    await page.click("#save-output");
    const saved = (await downloadedFile(page, "niz-screen.txt")).toString("latin1");
    assert.ok(saved.endsWith("^C"), "the saved output ends with the interrupt");
    assert.ok(!saved.includes("Stop - Program terminated."));
  } finally {
    await page.close();
  }
});
