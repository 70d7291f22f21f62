// The first of some program names found on the PATH.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

function findProgram(...names) {
  for (const name of names) {
    for (const folder of (process.env.PATH || "").split(path.delimiter)) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

module.exports = { findProgram };
