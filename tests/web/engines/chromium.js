// Headless Chromium, driven by puppeteer over its DevTools protocol.
"use strict";
const { launchPuppeteer } = require("./puppeteer-tab");
const { findProgram } = require("./find-program");

const executable = () => process.env.CHROMIUM || findProgram("chromium", "chromium-browser");

// subtle: Chromium refuses to start as root with its sandbox on; a user's
// run keeps the sandbox. The rest keeps it off a closed network.
const args = () => [
  ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

module.exports = {
  name: "Chromium",
  missing: () => (executable() ? null : "no chromium (Debian package chromium)"),
  executable,
  args,
  // `languages`, say ["hr-HR", "hr"], are the browser's languages.
  launch: ({ languages } = {}) =>
    launchPuppeteer({
      executablePath: executable(),
      args: [...args(), ...(languages ? [`--accept-lang=${languages.join(",")}`] : [])],
    }),
};
