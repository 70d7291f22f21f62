// Headless Firefox, driven by puppeteer over WebDriver BiDi.
"use strict";
const { launchPuppeteer } = require("./puppeteer-tab");
const { findProgram } = require("./find-program");

const executable = () => process.env.FIREFOX || findProgram("firefox-esr", "firefox");

module.exports = {
  name: "Firefox",
  missing: () => (executable() ? null : "no firefox-esr (Debian package firefox-esr)"),
  // `languages`, say ["hr-HR", "hr"], are the browser's languages.
  launch: ({ languages } = {}) =>
    launchPuppeteer({
      browser: "firefox",
      protocol: "webDriverBiDi",
      executablePath: executable(),
      // No updates, studies or reports: the pass reaches nothing outside.
      extraPrefsFirefox: {
        "app.update.enabled": false,
        "datareporting.policy.dataSubmissionEnabled": false,
        "toolkit.telemetry.enabled": false,
        "app.normandy.enabled": false,
        ...(languages ? { "intl.accept_languages": languages.join(", ") } : {}),
      },
    }),
};
