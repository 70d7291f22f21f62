// A C locale for a browser language, compiled into a folder of the
// session's own: WebKitGTK takes its languages from the process's locale,
// and a fresh system may have none but C installed.
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { findProgram } = require("./find-program");

const sources = "/usr/share/i18n/locales";
const localeName = (language) => language.replace("-", "_");

// Why a locale for `language` (say "hr-HR") cannot be made here, or null.
function localeMissing(language) {
  if (!findProgram("localedef")) {
    return "no localedef (Debian package libc-bin)";
  }
  if (!fs.existsSync(path.join(sources, localeName(language)))) {
    return `no locale source ${localeName(language)} (Debian package locales)`;
  }
  return null;
}

// The environment that gives a process `language` as its locale.
function localeEnvironment(language) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "niz-locale-"));
  const name = `${localeName(language)}.UTF-8`;
  execFileSync("localedef", ["-i", localeName(language), "-f", "UTF-8", path.join(folder, name)], {
    stdio: ["ignore", "ignore", "pipe"],
  });
  return { LOCPATH: folder, LANG: name, LC_ALL: name, LANGUAGE: "" };
}

module.exports = { localeMissing, localeEnvironment };
