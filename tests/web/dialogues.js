// The dialogues the page must run as the Linux program runs them on a
// pseudo-terminal, and their comparison in one browser tab: the terminal's
// bytes, the exit status, the downloaded "nizovi" and the saved screen
// output of every run.
"use strict";
const assert = require("node:assert/strict");
const { execFile } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const long = "1".repeat(200);
const answers = (...typed) => typed.map((t) => t + "\r");

// name | runs, one after another on the same page (Linux: the same folder).
// A run is the chunks typed ("\r" Enter, "\x7f" Backspace, "\x04" Ctrl-D,
// "\x03" Ctrl-C, "\x1a" Ctrl-Z, "\x16" Ctrl-V); "remove" removes "nizovi"
// between runs (the page's Remove button).
const dialogues = [
  ["the README's screen session", [answers("2", "1 0", "1")]],
  ["the README's file session", [answers("5", "0.5 1", "2", "2", "3")]],
  ["n = 9999 on the screen", [answers("9999", "0.25 -1000", "1")]],
  ["a second file run finds nizovi", [answers("3", "1 1", "2", "3", "1"), answers("2", "1 0", "2")]],
  ["nizovi removed, the file branch runs again",
    [answers("3", "1 1", "2", "1", "2"), "remove", answers("4", "2 0", "2", "4", "1")]],
  ["a bad answer", [answers("5", "abc")]],
  ["read-back past the end", [answers("3", "1 0", "2", "2", "3")]],
  ["Ctrl-D at a prompt", [["4\r", "\x04"]]],
  ["Ctrl-C at a prompt", [["4\r", "12\x03"]]],
  ["Ctrl-D after a partial answer, then Enter", [["2\r", "1 0\r", "1\x04", "\r"]]],
  ["an over-long line", [[long + "\r"]]],
  ["Backspace edits the answer", [["7\x7f3\r", "1\x7f\x7f2 1\r", "1\r"]]],
  ["an answer over two lines", [answers("2", "1", "2", "1")]],
  ["M6104: the sequence overflows", [answers("0", "1.0E308 1.0E308")]],
  ["a count of 0 on the file branch", [answers("2", "1 0", "2", "0", "1")]],
  ["Ctrl-Z alone, then Enter", [["\x1a\r"]]],
  ["Ctrl-V Ctrl-Z, then Enter", [["2\r", "\x16\x1a\r"]]],
  ["Ctrl-Z after a partial answer, then Enter", [["2\r", "1 0\r", "1\x1a\r"]]],
  ["Ctrl-Z twice after a partial answer, then Enter", [["12\x1a\x1a\r"]]],
];

// The Linux program's runs, on a pseudo-terminal in a fresh folder.
function linuxRuns(native, runs) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "niz-linux-"));
  const script = path.join(__dirname, "pty-run.py");
  return new Promise((resolve, reject) => {
    execFile("python3", [script, native, folder, JSON.stringify(runs)], { maxBuffer: 64 << 20 }, (error, printed) => {
      fs.rmSync(folder, { recursive: true, force: true });
      if (error) {
        reject(error);
      } else {
        resolve(JSON.parse(printed));
      }
    });
  });
}

const ended = "(window.niz.record.status !== null || window.niz.record.fault !== null)";
// The run waits for a line, or has ended: a run that ends early, or waits
// for more than the dialogue types, fails at once, not at a time-out.
const waitingOrEnded = (runs) => `window.niz.record.runs === ${runs} && (window.niz.record.waiting || ${ended})`;

// Runs one dialogue in `tab` (an engine's tab, opened on the page) and
// compares it with the Linux program's runs; returns each run's timings.
async function compareDialogue(tab, name, runs, linuxPromise) {
  const timings = [];
  let index = 0;
  for (const run of runs) {
    if (run === "remove") {
      // subtle: Remove stays disabled until the page has let go of the
      // run, a moment after its end shows; a click before then does nothing.
      await tab.waitFor("document.querySelector('button.remove:not([disabled])') !== null");
      await tab.click("button.remove");
      await tab.waitFor("document.querySelector('button.remove') === null");
      continue;
    }
    if (index > 0) {
      await tab.click("#new-run");
    }
    const started = await tab.evaluate("window.niz.record.runs");
    const where = `${name}, run ${index + 1}`;
    for (const [typed, chunk] of run.entries()) {
      await tab.waitFor(waitingOrEnded(started));
      assert.equal(await tab.evaluate(ended), false, `${where}: the run ended before chunk ${typed + 1} was typed`);
      await tab.type(chunk);
    }
    await tab.waitFor(waitingOrEnded(started), 60000);
    const got = await tab.evaluate("({ ...window.niz.record })");
    const want = (await linuxPromise)[index];
    assert.notEqual(want.status, null, `${where}: the Linux program waits for more than the dialogue types`);
    assert.equal(got.fault, null, `${where}: no fault`);
    assert.equal(got.transcript, want.transcript, `${where}: the terminal's bytes`);
    assert.equal(got.status, want.status, `${where}: the exit status`);
    assert.equal(await downloaded(tab), want.nizovi, `${where}: the downloaded nizovi`);
    const saved = await tab.download("#save-output", "niz-screen.txt", want.transcript.length);
    assert.equal(saved, want.transcript, `${where}: the saved screen output`);
    const status = await tab.evaluate("document.getElementById('status').textContent");
    assert.ok(status.includes(`exit status ${want.status}`), `${where}: the status shown, got ${status}`);
    timings.push({
      pageOpenedToFirstPromptMs: got.openedToFirstPromptMs,
      pageFirstPromptMs: got.firstPromptMs,
      linuxFirstPromptMs: want.firstPromptMs,
    });
    index += 1;
  }
  return timings;
}

// Downloads "nizovi" through the page's link; null when the page offers none.
async function downloaded(tab) {
  const shown = await tab.evaluate(
    "document.querySelector('a.download') && document.querySelector('#files li').textContent",
  );
  if (!shown) {
    return null;
  }
  const bytes = await tab.download("a.download", "nizovi", Number(/\((\d+) bytes\)/.exec(shown)?.[1]));
  assert.notEqual(bytes, null, "the page's link saves nizovi");
  assert.match(shown, new RegExp(`\\(${bytes.length} bytes\\)`), "the page shows the byte count");
  return bytes;
}

module.exports = { dialogues, linuxRuns, compareDialogue };
