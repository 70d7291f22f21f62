// Waits for a download to land whole in a folder.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

// Clicks through `click` and returns the file's bytes (latin-1) once it has
// `size` bytes (an engine may show the name before the bytes are in), or
// what is there after five seconds.
async function downloadInto(folder, name, size, click) {
  const target = path.join(folder, name);
  fs.rmSync(target, { force: true });
  await click();
  const whole = () => fs.existsSync(target) && fs.statSync(target).size === size;
  for (let waited = 0; waited < 5000 && !whole(); waited += 20) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return fs.existsSync(target) ? fs.readFileSync(target).toString("latin1") : null;
}

module.exports = { downloadInto };
