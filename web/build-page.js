// Puts niz.html together: the page, the terminal widget, the loader and the
// module (base64), all inlined, so that the one file runs from disk.
"use strict";
const fs = require("fs");
const path = require("path");

const [modulePath, outputPath] = process.argv.slice(2);
if (!modulePath || !outputPath) {
  console.error("usage: node build-page.js niz.wasm niz.html");
  process.exit(2);
}
const here = __dirname;
const xterm = path.join(here, "node_modules", "@xterm", "xterm");
const read = (file) => fs.readFileSync(file, "utf8");
// subtle: a "</script" inside inlined code would end its element early.
const scriptSafe = (text) => text.replace(/<\/(script)/gi, "<\\/$1");

const parts = {
  "/*XTERM_CSS*/": read(path.join(xterm, "css", "xterm.css")),
  "/*NIZ_MODULE*/": fs.readFileSync(modulePath).toString("base64"),
  "/*XTERM_JS*/": scriptSafe(read(path.join(xterm, "lib", "xterm.js")).replace(/\/\/# sourceMappingURL=.*$/m, "")),
  "/*LOADER_JS*/": scriptSafe(read(path.join(here, "loader.js"))),
  "/*PAGE_JS*/": scriptSafe(read(path.join(here, "page.js"))),
};
let page = read(path.join(here, "page.html"));
for (const [marker, text] of Object.entries(parts)) {
  // A function, so that "$" in the inlined code is taken literally.
  page = page.replace(marker, () => text);
}
fs.writeFileSync(outputPath, page);
console.log(`${outputPath}: ${page.length} bytes (module ${fs.statSync(modulePath).size} bytes)`);
