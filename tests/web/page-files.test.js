// What the page keeps for the user: the saved screen output is the
// terminal's bytes (against the Linux program on a pseudo-terminal),
// "nizovi" is offered while the run still goes on, a second file run says
// to press Remove, and leaving asks first while something would be lost.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { sharedBrowser, linuxRuns, openPage, type, runInPage, downloadedFile } = require("./page-harness");

const shared = sharedBrowser();

const saves = [
  ["the screen branch", ["3\r", "0.5 -1\r", "1\r"]],
  ["the file branch", ["5\r", "0.5 1\r", "2\r", "2\r", "3\r"]],
  ["a report and typing edits", ["2\r", "1 9\x7f0\r", "2\r", "1\r", "0\r"]],
];

for (const [name, chunks] of saves) {
  test(`the saved screen output of ${name} is the terminal's bytes`, async () => {
    const linux = linuxRuns([chunks]);
    linux.catch(() => {});
    const page = await openPage(shared.browser);
    try {
      await runInPage(page, chunks);
      await page.click("#save-output");
      const saved = await downloadedFile(page, "niz-screen.txt");
      const [want] = await linux;
      assert.equal(saved.toString("latin1"), want.transcript);
    } finally {
      await page.close();
    }
  });
}

test("nizovi is offered at the count prompt, and a second file run says to press Remove", async () => {
  const page = await openPage(shared.browser);
  try {
    for (const chunk of ["4\r", "1 1\r", "2\r"]) {
      await page.waitForFunction(() => window.niz.record.waiting);
      await type(page, chunk);
    }
    await page.waitForFunction(() => window.niz.record.waiting);
    assert.match(await page.$eval("#files li", (item) => item.textContent), /\(328 bytes\)/, "4 records of 82 bytes");
    await page.click("a.download");
    const early = await downloadedFile(page, "nizovi");
    assert.equal(early.length, 328);
    fs.rmSync(path.join(page.downloads, "nizovi"));
    await page.focus(".xterm-helper-textarea");
    await runInPage(page, ["2\r", "1\r"]);
    await page.click("#new-run");
    await runInPage(page, ["1\r", "1 1\r", "2\r"]);
    const status = await page.$eval("#status", (element) => element.textContent);
    assert.match(status, /F6415: OPEN\(nizovi\) - file already exists\..*press Remove/);
    assert.match(await page.$eval("#report", (element) => element.textContent), /press Remove/);
  } finally {
    await page.close();
  }
});

// Whether leaving the page now asks first.
async function asksOnLeaving(page) {
  let asked = false;
  const onDialog = async (dialog) => {
    asked = dialog.type() === "beforeunload";
    await dialog.dismiss();
  };
  page.on("dialog", onDialog);
  try {
    await page.reload({ timeout: 2000 }).catch(() => {});
  } finally {
    page.off("dialog", onDialog);
  }
  return asked;
}

test("leaving asks first during a run and while nizovi is not downloaded, not after", async () => {
  const page = await openPage(shared.browser);
  try {
    assert.equal(await asksOnLeaving(page), false, "a first prompt, nothing typed");
    await page.waitForFunction(() => window.niz.record.waiting);
    await type(page, "2\r");
    assert.equal(await asksOnLeaving(page), true, "a run in progress");
    await runInPage(page, ["1 0\r", "2\r", "1\r", "1\r"]);
    assert.equal(await asksOnLeaving(page), true, "nizovi not downloaded");
    await page.click("a.download");
    await downloadedFile(page, "nizovi");
    assert.equal(await asksOnLeaving(page), false, "nizovi downloaded, the run over");
  } finally {
    await page.close();
  }
});
