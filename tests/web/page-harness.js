// What the page's browser tests share: headless Chromium, the page opened
// from disk, keys typed as real key events, downloads, and the Linux
// program's runs on a pseudo-terminal to compare with.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), NIZ_NATIVE (the Linux
// program), CHROMIUM, NIZ_WEB_OUT (a folder for screenshots and figures).
"use strict";
const { before, after } = require("node:test");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require(path.join(__dirname, "..", "..", "web", "node_modules", "puppeteer-core"));
const chromium = require("./engines/chromium");
const dialogueRuns = require("./dialogues");

const pagePath = process.env.NIZ_PAGE;
const native = process.env.NIZ_NATIVE;
const out = process.env.NIZ_WEB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "niz-web-"));

async function launch() {
  return puppeteer.launch({
    executablePath: chromium.executable() || "/usr/bin/chromium",
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "niz-chromium-")),
    args: chromium.args(),
  });
}

// One browser for the tests of a file: `shared.browser`, from before the
// first test to after the last.
function sharedBrowser() {
  const shared = { browser: null };
  before(async () => {
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
  });
  return shared;
}

// The Linux program's runs, on a pseudo-terminal in a fresh folder.
const linuxRuns = (runs) => dialogueRuns.linuxRuns(native, runs);

// A new page on niz.html (with `query`, say "?record"), or on `url`, at its
// first prompt; downloads go to the folder `page.downloads`.
async function openPage(browser, { query = "?record", url, viewport = { width: 1280, height: 900 }, before } = {}) {
  const page = await browser.newPage();
  if (viewport.hasTouch || viewport.isMobile) {
    await page.emulate({
      viewport,
      userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
    });
  } else {
    await page.setViewport(viewport);
  }
  page.downloads = fs.mkdtempSync(path.join(os.tmpdir(), "niz-downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: page.downloads });
  page.cdp = session;
  if (before) {
    await page.evaluateOnNewDocument(before);
  }
  await page.goto(url || pathToFileURL(pagePath).href + query);
  await page.waitForFunction(() => window.niz && window.niz.record.waiting);
  return page;
}

// Control keys by the character they type.
const controlKeys = {
  "\r": ["Enter"],
  "\x7f": ["Backspace"],
  "\t": ["Tab"],
  "\x1b": ["Escape"],
  "\x03": ["Control", "KeyC"],
  "\x04": ["Control", "KeyD"],
  "\x16": ["Control", "KeyV"],
  "\x1a": ["Control", "KeyZ"],
};

// Types `chunk` with real key events.
async function type(page, chunk) {
  let text = "";
  for (const key of chunk + "\0") {
    if (controlKeys[key] || key === "\0") {
      if (text) {
        await page.keyboard.type(text);
        text = "";
      }
      if (key === "\0") {
        break;
      }
      const [first, second] = controlKeys[key];
      if (second) {
        await page.keyboard.down(first);
        await page.keyboard.press(second);
        await page.keyboard.up(first);
      } else {
        await page.keyboard.press(first);
      }
    } else {
      text += key;
    }
  }
}

const ended = () => window.niz.record.status !== null || window.niz.record.fault !== null;

// Types each chunk of a run when the program waits, then waits for its end.
async function runInPage(page, chunks, { typeChunk = type } = {}) {
  const runs = await page.evaluate(() => window.niz.record.runs);
  for (const chunk of chunks) {
    await page.waitForFunction((n) => window.niz.record.runs === n && window.niz.record.waiting, {}, runs);
    await typeChunk(page, chunk);
  }
  await page.waitForFunction(ended, { timeout: 120000 });
  return page.evaluate(() => ({ ...window.niz.record }));
}

// The file the page's download saved as `name`, once it is complete.
async function downloadedFile(page, name) {
  const target = path.join(page.downloads, name);
  for (let waited = 0; waited < 10000; waited += 20) {
    if (fs.existsSync(target) && !fs.existsSync(target + ".crdownload")) {
      return fs.readFileSync(target);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  throw new Error(`no download ${name}`);
}

module.exports = { launch, sharedBrowser, linuxRuns, openPage, type, runInPage, downloadedFile, ended, out };
