// What the page keeps and how it holds up, in Chromium, Firefox and WebKit:
// every save of a run is its terminal's bytes however often and whenever
// it is made, the on-screen keys are off once a run ends, a paste of
// megabytes never blocks the page 200 ms and is cut as a terminal cuts
// it, and a resize during a listing leaves the latest output in view.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), NIZ_WEB_OUT (a folder for
// pastes.json); NIZ_ENGINES may narrow the engines.
"use strict";
const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");

const engines = (process.env.NIZ_ENGINES || "chromium,firefox,webkit")
  .split(",")
  .map((name) => require(`./engines/${name.trim()}`));
const pageUrl = pathToFileURL(process.env.NIZ_PAGE).href;
const out = process.env.NIZ_WEB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "niz-web-"));
const desktop = { width: 820, height: 720 };
const firstPrompt = "unesite broj elemenata niza\r\n";

const ended = "(window.niz.record.status !== null || window.niz.record.fault !== null)";

// Types each chunk when the run waits; with `end`, waits for its end too.
async function typeRun(tab, chunks, { end = true } = {}) {
  const runs = await tab.evaluate("window.niz.record.runs");
  for (const chunk of chunks) {
    await tab.waitFor(`window.niz.record.runs === ${runs} && window.niz.record.waiting`);
    await tab.type(chunk);
  }
  await tab.waitFor(end ? ended : "window.niz.record.waiting", 60000);
}

// The saved screen output, against what the terminal got so far.
async function saveMatches(tab, where) {
  const shown = await tab.evaluate("window.niz.record.transcript");
  const saved = await tab.download("#save-output", "niz-screen.txt", shown.length);
  assert.equal(saved, shown, `${where}: the saved screen output`);
}

const keysOff = "[...document.querySelectorAll('#keys button')].map((button) => button.disabled)";

// How long pasting `size` characters (all 1s, a line end last) at the first
// prompt blocks the page: the paste event's own time, and the longest gap
// of a 10 ms timer beyond its 10 ms in the second after it. The text and
// its clipboard data are made before the clock starts.
const paste = (size) => `new Promise((resolve) => {
  const text = "1".repeat(${size - 1}) + "\\n";
  const data = new DataTransfer();
  data.setData("text/plain", text);
  const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
  // subtle: Firefox gives a made-up event's clipboardData nothing to read.
  if (!event.clipboardData || event.clipboardData.getData("text/plain").length !== text.length) {
    Object.defineProperty(event, "clipboardData", { value: data });
  }
  let longestGap = 0;
  let last = performance.now();
  const timer = setInterval(() => {
    const now = performance.now();
    longestGap = Math.max(longestGap, now - last - 10);
    last = now;
  }, 10);
  const started = performance.now();
  document.querySelector(".xterm-helper-textarea").dispatchEvent(event);
  const eventMs = performance.now() - started;
  setTimeout(() => {
    clearInterval(timer);
    resolve({ eventMs, longestGap, status: document.getElementById("status").textContent });
  }, 1000);
})`;

const pasteFigures = {};

for (const engine of engines) {
  const missing = engine.missing();
  if (missing) {
    console.log(`web pass: the page's saves, keys, pastes and resizes in ${engine.name} skipped: ${missing}`);
  }
  describe(`the page in ${engine.name}`, { skip: missing || false }, () => {
    let session;
    before(async () => {
      session = await engine.launch();
    });
    after(async () => {
      await session?.close();
    });

    test("a file run saved twice mid-run and twice after its end, and a run ending in a report", async () => {
      const tab = await session.open(pageUrl + "?record", desktop);
      try {
        await typeRun(tab, ["5\r", "0.5 1\r", "2\r"], { end: false });
        await saveMatches(tab, "at the count prompt, first save");
        await saveMatches(tab, "at the count prompt, second save");
        await typeRun(tab, ["2\r", "3\r"]);
        assert.equal(await tab.evaluate("window.niz.record.status"), 0);
        await saveMatches(tab, "after the end, first save");
        await saveMatches(tab, "after the end, second save");
        await tab.click("#new-run");
        await typeRun(tab, ["2\r", "1 0\r", "2\r"]);
        const transcript = await tab.evaluate("window.niz.record.transcript");
        assert.match(transcript, /F6415: OPEN\(nizovi\)\r\n- file already exists/);
        await saveMatches(tab, "after a report, first save");
        await saveMatches(tab, "after a report, second save");
      } finally {
        await tab.close();
      }
    });

    // name | the chunks typed; the last ends the run
    const endings = [
      ["the listing's end", ["2\r", "1 0\r", "1\r"]],
      ["a report (Ctrl-D)", ["4\r", "\x04"]],
      ["Ctrl-C", ["4\r", "\x03"]],
    ];
    test("the on-screen keys are on while a run goes on and off once it ends", async () => {
      for (const [name, chunks] of endings) {
        const tab = await session.open(pageUrl, desktop);
        try {
          await tab.waitFor("window.niz && window.niz.record.waiting");
          assert.deepEqual(await tab.evaluate(keysOff), [false, false, false, false], `${name}: on at the prompt`);
          await typeRun(tab, chunks);
          assert.deepEqual(await tab.evaluate(keysOff), [true, true, true, true], `${name}: off after the end`);
          await tab.click("#new-run");
          await tab.waitFor("window.niz.record.runs === 2 && window.niz.record.waiting");
          assert.deepEqual(await tab.evaluate(keysOff), [false, false, false, false], `${name}: on in a new run`);
        } finally {
          await tab.close();
        }
      }
    });

    for (const size of [1 << 20, 10 << 20]) {
      test(`a paste of ${size >> 20} MB blocks no longer than 200 ms and keeps a terminal line`, async (t) => {
        const tab = await session.open(pageUrl + "?record", desktop);
        try {
          await tab.waitFor("window.niz && window.niz.record.waiting");
          const got = await tab.evaluate(paste(size));
          await tab.waitFor(ended);
          const longest = Math.round(Math.max(got.eventMs, got.longestGap));
          pasteFigures[engine.name] = { ...pasteFigures[engine.name], [`${size >> 20} MB`]: longest };
          t.diagnostic(`${engine.name}: ${size >> 20} MB pasted, the paste event ${got.eventMs.toFixed(1)} ms, ` +
            `the longest timer gap ${got.longestGap.toFixed(1)} ms`);
          assert.ok(longest <= 200, `the page blocked ${longest} ms`);
          const record = await tab.evaluate("({ status: window.niz.record.status, transcript: window.niz.record.transcript })");
          assert.equal(record.status, 1);
          const want = firstPrompt + "1".repeat(4095) + "\r\n\r\nrun-time error F6407: READ(CON)\r\n" +
            "- terminal buffer overflow\r\n\r\n";
          // Not shown whole: 4 KB of 1s in a failure say nothing.
          assert.ok(record.transcript === want,
            `the terminal's ${record.transcript.length} bytes, not ${want.length}: ` +
            JSON.stringify(record.transcript.replace(/1{20,}/, (ones) => `<${ones.length} 1s>`)));
          const status = await tab.evaluate("document.getElementById('status').textContent");
          assert.match(status, /F6407/);
          assert.match(status, new RegExp(`The last ${size - 4096} characters typed or pasted were not taken`));
        } finally {
          await tab.close();
        }
      });
    }

    test("a resize during a listing leaves the latest output in view", async () => {
      const tab = await session.open(pageUrl + "?measure", desktop);
      try {
        await typeRun(tab, ["99999\r", "1 0\r"], { end: false });
        await tab.type("1\r");
        await tab.resize({ width: 600, height: 600 });
        await tab.resize(desktop);
        await tab.waitFor("window.niz.record.shownMs !== null", 120000);
        await tab.resize({ width: 700, height: 720 });
        const shown = await tab.evaluate("window.niz.terminal()");
        assert.equal(shown.atLatest, true, "the view at the latest output");
        assert.ok(shown.visible.some((row) => row.startsWith("Stop - Program terminated.")), shown.visible.join("|"));
        assert.ok(shown.visible.includes("       i=99999         d=     99999.0000"), shown.visible.join("|"));
      } finally {
        await tab.close();
      }
    });
  });
}

after(() => {
  fs.writeFileSync(path.join(out, "pastes.json"), JSON.stringify(pasteFigures, null, 2) + "\n");
});
