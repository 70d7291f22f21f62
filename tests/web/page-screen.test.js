// The terminal on the screen in headless Chromium: a resize during a
// listing on a slowed processor leaves the latest output in view, the
// controls after a run stay in a 1280 x 800 window beside the guide, and
// once a run ends the cursor stops blinking and the status line names only
// what the device has.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { sharedBrowser, openPage, type, runInPage, out } = require("./page-harness");

const shared = sharedBrowser();

test("a resize during a listing, the processor slowed 4 times, leaves the latest output in view", async () => {
  // subtle: at full speed the drawing outruns the resize and the fault
  // hides; slowed, the resize lands between the terminal's pieces.
  for (let attempt = 1; attempt <= 3; attempt += 1) {
    const page = await openPage(shared.browser, { query: "?measure", viewport: { width: 1280, height: 900 } });
    try {
      await page.cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
      await type(page, "99999\r");
      await page.waitForFunction(() => window.niz.record.waiting);
      await type(page, "1 0\r");
      await page.waitForFunction(() => window.niz.record.waiting);
      await type(page, "1\r");
      // Resizes while the listing is drawn.
      for (const width of [900, 1100, 700, 1280]) {
        await page.waitForFunction(() => window.niz.terminal().visible.some((row) => row.includes("i=")));
        await page.setViewport({ width, height: 900 });
        await new Promise((resolve) => setTimeout(resolve, 150));
      }
      await page.waitForFunction(() => window.niz.record.shownMs !== null, { timeout: 120000 });
      const shown = await page.evaluate(() => window.niz.terminal());
      assert.equal(shown.atLatest, true, `attempt ${attempt}: the view at the latest output`);
      assert.ok(shown.visible.includes("       i=99999         d=     99999.0000"),
        `attempt ${attempt}: ${shown.visible.join("|")}`);
    } finally {
      await page.close();
    }
  }
});

test("a view scrolled back by the user stays where the user put it across a resize", async () => {
  const page = await openPage(shared.browser, { query: "?measure" });
  try {
    await runInPage(page, ["200\r", "1 0\r", "1\r"]);
    await page.waitForFunction(() => window.niz.record.shownMs !== null);
    await page.mouse.move(300, 300);
    const box = await (await page.$(".xterm-screen")).boundingBox();
    await page.mouse.move(box.x + 50, box.y + 50);
    await page.mouse.wheel({ deltaY: -2000 });
    await page.waitForFunction(() => !window.niz.terminal().atLatest);
    await page.setViewport({ width: 1000, height: 900 });
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await page.evaluate(() => window.niz.terminal().atLatest), false, "still scrolled back");
  } finally {
    await page.close();
  }
});

test("at 1280 x 800 the controls after a file run are in view, the guide beside the terminal", async () => {
  const page = await openPage(shared.browser, { viewport: { width: 1280, height: 800 } });
  try {
    await runInPage(page, ["5\r", "0.5 1\r", "2\r", "2\r", "3\r"]);
    const layout = await page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect();
      const guideCells = [...document.querySelectorAll("#help td")].map((cell) => cell.getBoundingClientRect().width);
      return {
        bottoms: ["#new-run", "#save-output", "a.download", "button.remove"].map((s) => [s, box(s).bottom]),
        terminal: window.niz.terminal(),
        guideLeft: box("#help").left,
        terminalRight: box("#screen").right,
        guideWidth: box("#help").width,
        narrowestCell: Math.min(...guideCells),
      };
    });
    for (const [selector, bottom] of layout.bottoms) {
      assert.ok(bottom <= 800, `${selector} ends at ${bottom} px, below the window`);
    }
    assert.equal(layout.terminal.cols, 80, "80 columns");
    assert.ok(layout.guideLeft >= layout.terminalRight, "the guide beside the terminal");
    assert.ok(layout.guideWidth >= 400, `the guide ${layout.guideWidth} px wide`);
    assert.ok(layout.narrowestCell >= 80, `a guide's column ${layout.narrowestCell} px wide`);
    await page.screenshot({ path: path.join(out, "niz-page.png") });
  } finally {
    await page.close();
  }
});

test("once a run ends the cursor stops blinking, and the status line names Ctrl-Enter where a keyboard is", async () => {
  const page = await openPage(shared.browser);
  try {
    assert.equal((await page.evaluate(() => window.niz.terminal())).cursorBlink, true, "blinking while a read waits");
    await runInPage(page, ["2\r", "1 0\r", "1\r"]);
    assert.equal((await page.evaluate(() => window.niz.terminal())).cursorBlink, false, "no blinking after the end");
    await page.waitForFunction(() => document.querySelector(".xterm-helper-textarea") &&
      !document.querySelector(".xterm-cursor-blink"));
    assert.match(await page.$eval("#status", (e) => e.textContent), /New run or Ctrl-Enter starts again\.$/);
  } finally {
    await page.close();
  }
});
