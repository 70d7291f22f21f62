// The page on a phone: 390 x 844 with touch, the layout and the listing's
// lines fit without sideways scrolling in readable text, and the on-screen
// keys, tapped, do what the keys do (against the Linux program on a
// pseudo-terminal).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { sharedBrowser, linuxRuns, openPage, runInPage, out } = require("./page-harness");

const shared = sharedBrowser();

const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Types a chunk with the soft keyboard for text and the page's buttons,
// tapped, for the keys a soft keyboard lacks.
const buttons = { "\r": "Enter", "\x04": "End of input (Ctrl-D)", "\x1a": "Ctrl-Z", "\x03": "Stop (Ctrl-C)" };
async function tapType(page, chunk) {
  for (const key of chunk) {
    if (buttons[key]) {
      const [button] = await page.$$(`xpath/.//div[@id="keys"]/button[text()="${buttons[key]}"]`);
      const box = await button.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    } else {
      await page.keyboard.sendCharacter(key);
    }
  }
}

// name | chunks, each typed by tapType
const tapped = [
  ["the screen branch, Enter tapped", ["3\r", "0.5 1\r", "1\r"]],
  ["Ctrl-D tapped at a prompt", ["4\r", "\x04"]],
  ["Ctrl-Z tapped, then Enter", ["4\r", "1\x1a\r"]],
  ["Stop tapped at a prompt", ["4\r", "12\x03"]],
];

for (const [name, chunks] of tapped) {
  test(`phone: ${name}`, async () => {
    const linux = linuxRuns([chunks]);
    linux.catch(() => {});
    const page = await openPage(shared.browser, { viewport: phone });
    try {
      const got = await runInPage(page, chunks, { typeChunk: tapType });
      const [want] = await linux;
      assert.equal(got.transcript, want.transcript, "the terminal's bytes");
      assert.equal(got.status, want.status, "the exit status");
    } finally {
      await page.close();
    }
  });
}

test("phone: the page and a listing fit 390 pixels in readable text", async () => {
  const page = await openPage(shared.browser, { viewport: phone });
  try {
    await runInPage(page, ["12\r", "1.25 -3\r", "1\r"], { typeChunk: tapType });
    await page.waitForFunction(() =>
      [...document.querySelectorAll(".xterm-accessibility-tree [role=listitem]")].some((row) =>
        row.textContent.startsWith("Stop")));
    const layout = await page.evaluate(() => {
      const rows = document.querySelector(".xterm-rows");
      const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
      const tree = [...document.querySelectorAll(".xterm-accessibility-tree [role=listitem]")];
      return {
        width: document.documentElement.scrollWidth,
        viewport: window.innerWidth,
        screenRight: screen.right,
        terminalFont: parseFloat(getComputedStyle(rows).fontSize),
        bodyFont: parseFloat(getComputedStyle(document.body).fontSize),
        smallestButton: Math.min(...[...document.querySelectorAll("#keys button")].map((b) => b.getBoundingClientRect().height)),
        listing: tree.map((row) => row.textContent).filter((text) => text.includes("i=")),
      };
    });
    assert.equal(layout.viewport, phone.width, "laid out at the phone's width, not a desktop's");
    assert.ok(layout.width <= layout.viewport, `no sideways scrolling: ${layout.width} > ${layout.viewport}`);
    assert.ok(layout.screenRight <= layout.viewport, "the terminal within the screen");
    assert.ok(layout.terminalFont >= 12, `the terminal's text ${layout.terminalFont} px`);
    assert.ok(layout.bodyFont >= 16, `the page's text ${layout.bodyFont} px`);
    assert.ok(layout.smallestButton >= 44, "keys a finger can hit");
    // Each listing line is one row of the terminal, whole.
    assert.ok(layout.listing.length >= 12);
    assert.ok(layout.listing.includes("       i=   12         d=        12.0000"), layout.listing.join("|"));
    await page.screenshot({ path: path.join(out, "niz-page-phone.png") });
  } finally {
    await page.close();
  }
});

test("phone: opened in landscape and turned, the font and columns follow and the lines stay whole", async () => {
  const landscape = { ...phone, width: 844, height: 390, isLandscape: true };
  const page = await openPage(shared.browser, { viewport: landscape });
  try {
    const wide = await page.evaluate(() => window.niz.terminal());
    await page.setViewport(phone);
    await page.waitForFunction(() => window.niz.terminal().cols < 80);
    const turned = await page.evaluate(() => window.niz.terminal());
    assert.ok(turned.cols >= 41, `${turned.cols} columns at ${turned.fontSize} px, turned (${wide.fontSize} px before)`);
    await runInPage(page, ["12\r", "1.25 -3\r", "1\r"], { typeChunk: tapType });
    const shown = await page.evaluate(() => window.niz.terminal());
    assert.ok(shown.visible.includes("       i=   12         d=        12.0000"), shown.visible.join("|"));
    const status = await page.$eval("#status", (element) => element.textContent);
    assert.match(status, /New run starts again\.$/, "no Ctrl-Enter on a phone");
  } finally {
    await page.close();
  }
});
