// niz.html opened from disk in headless Chromium, typed at with real key
// events: what the page does besides the dialogues, which
// dialogues-in-engines.test.js compares with the Linux program's in every
// engine.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), CHROMIUM.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require(path.join(__dirname, "..", "..", "web", "node_modules", "puppeteer-core"));

const page_ = process.env.NIZ_PAGE;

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
