// Waits for a download to land whole in a folder.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

// The files of `folder` that an engine may have given the download `name`:
// the name itself, or the name with a number an engine adds ("x (1).txt",
// "x-1.txt") when it still counts an earlier download of that name.
function landedAs(folder, name) {
  const { name: stem, ext } = path.parse(name);
  const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  // subtle: not a partial download ("nizovi.crdownload", "x.txt.part").
  const pattern = new RegExp(`^${escape(stem)}( \\(\\d+\\)|-\\d+)?${escape(ext)}$`);
  return fs.existsSync(folder) ? fs.readdirSync(folder).filter((file) => pattern.test(file)) : [];
}

// Clicks through `click` and returns the file's bytes (latin-1) once it has
// `size` bytes (an engine may show the name before the bytes are in), or
// what is there when the hang guard of a minute runs out: the wait is for
// the file, which comes at once on any machine unless the page is broken.
async function downloadInto(folder, name, size, click) {
  for (const file of landedAs(folder, name)) {
    fs.rmSync(path.join(folder, file), { force: true });
  }
  await click();
  const sizeOf = (file) => {
    try {
      return fs.statSync(path.join(folder, file)).size;
    } catch {
      return -1; // renamed or removed meanwhile
    }
  };
  const whole = () => landedAs(folder, name).find((file) => sizeOf(file) === size);
  let found = whole();
  for (let waited = 0; waited < 60000 && !found; waited += 20) {
    await new Promise((resolve) => setTimeout(resolve, 20));
    found = whole();
  }
  const file = found || landedAs(folder, name)[0];
  return file ? fs.readFileSync(path.join(folder, file)).toString("latin1") : null;
}

module.exports = { downloadInto };
