// niz.html opened from disk in headless Chromium, typed at with real key
// events, against the Linux program on a pseudo-terminal: the terminal's
// bytes, the exit status and the downloaded "nizovi" of every run match.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), NIZ_NATIVE (the Linux
// program), CHROMIUM, NIZ_WEB_OUT (a folder for the screenshot and timings).
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require(path.join(__dirname, "..", "..", "web", "node_modules", "puppeteer-core"));
const { linuxRuns } = require("./page-harness");

const page_ = process.env.NIZ_PAGE;
const out = process.env.NIZ_WEB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "niz-web-"));

const long = "1".repeat(200);
const answers = (...typed) => typed.map((t) => t + "\r");

// name | runs, one after another on the same page (Linux: the same folder);
// a run is the chunks typed ("\r" Enter, "\x7f" Backspace, "\x04" Ctrl-D,
// "\x03" Ctrl-C),
// "remove" removes "nizovi" between runs (the page's Remove button)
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
];

let browser;
let downloads;

before(async () => {
  downloads = fs.mkdtempSync(path.join(os.tmpdir(), "niz-downloads-"));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "niz-chromium-")),
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
});

after(async () => {
  if (browser) {
    await browser.close();
  }
});

async function openPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 820, height: 720 });
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.goto(pathToFileURL(page_).href + "?record"); // the page keeps the whole output
  await page.waitForFunction(() => window.niz && (window.niz.record.waiting || window.niz.record.status !== null));
  return page;
}

// Types one chunk with real key events.
async function type(page, chunk) {
  let text = "";
  const flush = async () => {
    if (text) {
      await page.keyboard.type(text);
      text = "";
    }
  };
  for (const key of chunk) {
    if (key === "\r" || key === "\x7f" || key === "\x04" || key === "\x03") {
      await flush();
      if (key === "\r") {
        await page.keyboard.press("Enter");
      } else if (key === "\x7f") {
        await page.keyboard.press("Backspace");
      } else {
        await page.keyboard.down("Control");
        await page.keyboard.press(key === "\x04" ? "KeyD" : "KeyC");
        await page.keyboard.up("Control");
      }
    } else {
      text += key;
    }
  }
  await flush();
}

const ended = () => window.niz.record.status !== null || window.niz.record.fault !== null;

async function runInPage(page, chunks, first) {
  if (!first) {
    await page.click("#new-run");
  }
  const runs = await page.evaluate(() => window.niz.record.runs);
  for (const chunk of chunks) {
    await page.waitForFunction((n) => window.niz.record.runs === n && window.niz.record.waiting, {}, runs);
    await type(page, chunk);
  }
  await page.waitForFunction(ended, { timeout: 60000 });
  return page.evaluate(() => ({ ...window.niz.record }));
}

// Downloads "nizovi" through the page's link; null when the page offers none.
async function downloaded(page) {
  const offered = await page.$("a.download");
  if (!offered) {
    return null;
  }
  const shown = await page.$eval("#files li", (item) => item.textContent);
  const target = path.join(downloads, "nizovi");
  fs.rmSync(target, { force: true });
  await offered.click();
  for (let waited = 0; waited < 5000 && !fs.existsSync(target); waited += 20) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const bytes = fs.readFileSync(target).toString("latin1");
  assert.match(shown, new RegExp(`\\(${bytes.length} bytes\\)`), "the page shows the byte count");
  return bytes;
}

const timings = {};

for (const [name, runs] of dialogues) {
  test(name, async () => {
    // Run alongside the page: the comparisons wait for them.
    const linuxPromise = linuxRuns(runs);
    linuxPromise.catch(() => {}); // reported where it is awaited
    const page = await openPage();
    try {
      let index = 0;
      for (const run of runs) {
        if (run === "remove") {
          await page.click("button.remove");
          continue;
        }
        const got = await runInPage(page, run, index === 0);
        const want = (await linuxPromise)[index];
        const where = `${name}, run ${index + 1}`;
        assert.equal(got.fault, null, `${where}: no fault`);
        assert.equal(got.transcript, want.transcript, `${where}: the terminal's bytes`);
        assert.equal(got.status, want.status, `${where}: the exit status`);
        assert.equal(await downloaded(page), want.nizovi, `${where}: the downloaded nizovi`);
        const status = await page.$eval("#status", (element) => element.textContent);
        assert.ok(status.includes(`exit status ${want.status}`), `${where}: the status shown, got ${status}`);
        timings[where] = {
          pageOpenedToFirstPromptMs: got.openedToFirstPromptMs,
          pageFirstPromptMs: got.firstPromptMs,
          pageLastAnswerToExitMs: got.endedMs - got.lastAnswerMs,
          pageLastAnswerToShownMs: got.shownMs === null ? null : got.shownMs - got.lastAnswerMs,
          linuxFirstPromptMs: want.firstPromptMs,
          linuxLastAnswerToExitMs: want.lastAnswerToExitMs,
        };
        index += 1;
      }
      if (name === "the README's file session") {
        await page.screenshot({ path: path.join(out, "niz-page.png") });
      }
    } finally {
      await page.close();
    }
  });
}

test("an integer division by zero is reported as R6003", async () => {
  const page = await openPage();
  try {
    await page.evaluate(() => window.niz.divideForTest(1, 0));
    const got = await page.evaluate(() => ({ ...window.niz.record }));
    assert.equal(got.transcript, "unesite broj elemenata niza\r\n\r\nrun-time error R6003\r\n- integer divide by 0\r\n\r\n",
    );
    assert.equal(got.status, 255);
  } finally {
    await page.close();
  }
});

test("timings", () => {
  fs.writeFileSync(path.join(out, "timings.json"), JSON.stringify(timings, null, 2));
});
