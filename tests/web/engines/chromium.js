// Headless Chromium, driven by puppeteer over its DevTools protocol.
"use strict";
const { launchPuppeteer } = require("./puppeteer-tab");
const { findProgram } = require("./find-program");

const executable = () => process.env.CHROMIUM || findProgram("chromium", "chromium-browser");

module.exports = {
  name: "Chromium",
  missing: () => (executable() ? null : "no chromium (Debian package chromium)"),
  launch: () =>
    launchPuppeteer({
      executablePath: executable(),
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
      ],
    }),
};
