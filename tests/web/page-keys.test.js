// The page's keys in headless Chromium: Ctrl-Z and Ctrl-V against the
// Linux program on a pseudo-terminal byte for byte, keys after a run's
// end, Ctrl-C as copy, and where Tab and the buttons leave the focus.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, linuxRuns, openPage, type, runInPage, downloadedFile } = require("./page-harness");

const shared = sharedBrowser();

// name | the chunks typed ("\x1a" Ctrl-Z, "\x16" Ctrl-V, "\x04" Ctrl-D,
// "\t" Tab, "\x7f" Backspace, "\r" Enter)
const keyDialogues = [
  ["Ctrl-Z then Enter at a prompt", ["4\r", "\x1a\r"]],
  ["Ctrl-Z alone, handed over by Ctrl-D", ["4\r", "\x1a\x04"]],
  ["Ctrl-V Ctrl-Z then Enter", ["\x16\x1a\r"]],
  ["Ctrl-Z after a partial answer, then Enter", ["2\r", "1 0\r", "1\x1a\r"]],
  ["Ctrl-Z after an answer, handed over by Ctrl-D", ["3\x1a\x04", "\r", "1 0\r", "1\r"]],
  ["Backspace over ^Z", ["3\x1a\x7f\r", "1 0\r", "1\r"]],
  ["Ctrl-V Ctrl-D is a character of the answer", ["5\x16\x04\r"]],
  ["Tab separates b and k", ["2\r", "1\t0\r", "1\r"]],
];

for (const [name, chunks] of keyDialogues) {
  test(name, async () => {
    const linux = linuxRuns([chunks]);
    linux.catch(() => {});
    const page = await openPage(shared.browser);
    try {
      const got = await runInPage(page, chunks);
      const [want] = await linux;
      assert.equal(got.transcript, want.transcript, "the terminal's bytes");
      assert.equal(got.status, want.status, "the exit status");
    } finally {
      await page.close();
    }
  });
}

const focused = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return element.id || element.className || element.tagName;
  });

test("after a run ends, keys do nothing until Ctrl-Enter or New run", async () => {
  const page = await openPage(shared.browser);
  try {
    const first = await runInPage(page, ["2\r", "1 0\r", "1\r"]);
    assert.equal(await focused(page), "xterm-helper-textarea", "the focus stays in the terminal");
    await type(page, "7\r\x04\x1a\x03\r");
    await new Promise((resolve) => setTimeout(resolve, 200));
    const later = await page.evaluate(() => ({ ...window.niz.record }));
    assert.equal(later.transcript, first.transcript, "nothing more reaches the screen");
    assert.equal(later.runs, first.runs, "no new run");
    assert.match(await page.$eval("#status", (e) => e.textContent), /exit status 0/);
    await page.keyboard.down("Control");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Control");
    await page.waitForFunction((n) => window.niz.record.runs === n + 1 && window.niz.record.waiting, {}, first.runs);
    assert.equal(await focused(page), "xterm-helper-textarea");
  } finally {
    await page.close();
  }
});

test("Ctrl-C with a selection copies it and the run goes on", async () => {
  const page = await openPage(shared.browser);
  try {
    await page.evaluate(() => {
      window.copied = null;
      document.addEventListener("copy", (event) => {
        window.copied = event.clipboardData.getData("text/plain");
      });
    });
    // A double click selects the word under the pointer: "unesite".
    const box = await (await page.$(".xterm-screen")).boundingBox();
    await page.mouse.click(box.x + 20, box.y + 8, { clickCount: 2 });
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => window.copied !== null);
    assert.equal(await page.evaluate(() => window.copied), "unesite");
    const record = await page.evaluate(() => ({ ...window.niz.record }));
    assert.equal(record.status, null, "still running");
    assert.equal(record.waiting, true);
    assert.doesNotMatch(record.transcript, /\^C/);
  } finally {
    await page.close();
  }
});

test("Tab is typed while a read waits, Escape then Tab leaves, and Tab leaves once none waits", async () => {
  const page = await openPage(shared.browser);
  try {
    await type(page, "\t");
    assert.equal(await focused(page), "xterm-helper-textarea", "Tab at a prompt stays");
    assert.match(await page.evaluate(() => window.niz.record.transcript), /\t$/);
    await type(page, "\x1b\t");
    assert.equal(await page.evaluate(() => document.activeElement.textContent), "Enter", "on to the keys");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    assert.equal(await focused(page), "xterm-helper-textarea", "Shift-Tab comes back");
    await type(page, "\x1b");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    assert.notEqual(await focused(page), "xterm-helper-textarea", "Escape, Shift-Tab leaves backwards");
    await page.focus(".xterm-helper-textarea");
    await type(page, "\x7f2\r1 0\r1\r");
    await page.waitForFunction(() => window.niz.record.status !== null);
    await type(page, "\t");
    assert.equal(await focused(page), "new-run", "after the run, Tab goes on to New run");
  } finally {
    await page.close();
  }
});

test("the focus after Download, Remove and New run", async () => {
  const page = await openPage(shared.browser);
  try {
    await runInPage(page, ["2\r", "1 0\r", "2\r", "1\r", "1\r"]);
    await page.click("a.download");
    await downloadedFile(page, "nizovi");
    await page.waitForFunction(() => document.activeElement.classList.contains("remove"));
    await page.keyboard.press("Enter"); // Remove
    assert.equal(await focused(page), "new-run", "after Remove: New run");
    assert.equal(await page.$("a.download"), null);
    await page.keyboard.press("Enter"); // New run
    await page.waitForFunction(() => window.niz.record.runs === 2 && window.niz.record.waiting);
    assert.equal(await focused(page), "xterm-helper-textarea", "after New run: the terminal");
  } finally {
    await page.close();
  }
});
