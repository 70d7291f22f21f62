// A tab of an engine that puppeteer drives (Chromium over its DevTools
// protocol, Firefox over WebDriver BiDi), with downloads into one folder.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { strokes } = require("./keys");
const { downloadInto } = require("./download");

const puppeteer = require(path.join(__dirname, "..", "..", "..", "web", "node_modules", "puppeteer-core"));

// The session: one browser, one context whose downloads land in a folder of
// its own, a tab a dialogue.
async function launchPuppeteer(options) {
  const browser = await puppeteer.launch({
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "niz-profile-")),
    ...options,
  });
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "niz-downloads-"));
  const context = await browser.createBrowserContext({
    downloadBehavior: { policy: "allow", downloadPath: downloads },
  });
  return {
    version: await browser.version(),
    pid: browser.process().pid, // the browser's, whose children draw the pages
    async open(url, viewport) {
      const page = await context.newPage();
      await page.setViewport(viewport);
      await page.goto(url);
      return tab(page, downloads);
    },
    async close() {
      await browser.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    },
  };
}

function tab(page, downloads) {
  return {
    async type(chunk) {
      for (const stroke of strokes(chunk)) {
        if (stroke.text !== undefined) {
          await page.keyboard.type(stroke.text);
        } else if (stroke.key !== undefined) {
          await page.keyboard.press(stroke.key);
        } else {
          await page.keyboard.down("Control");
          await page.keyboard.press("Key" + stroke.control.toUpperCase());
          await page.keyboard.up("Control");
        }
      }
    },
    click: (selector) => page.click(selector),
    evaluate: (expression) => page.evaluate(expression),
    waitFor: (expression, timeout = 30000) => page.waitForFunction(expression, { timeout, polling: 10 }),
    download: (selector, name, size) => downloadInto(downloads, name, size, () => page.click(selector)),
    screenshot: (file) => page.screenshot({ path: file }),
    resize: (viewport) => page.setViewport(viewport),
    close: () => page.close(),
  };
}

module.exports = { launchPuppeteer };
