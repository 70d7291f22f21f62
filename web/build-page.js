// Puts niz.html together: the page and its modules (the language switch
// and the texts first), its guide in Serbo-Croatian, the terminal widget with its fit add-on, the loader and
// the module (base64), the version and the licence,
// all inlined, so that the one file runs from disk.
"use strict";
const fs = require("fs");
const path = require("path");

const [modulePath, outputPath, version] = process.argv.slice(2);
if (!modulePath || !outputPath || !version) {
  console.error("usage: node build-page.js niz.wasm niz.html version");
  process.exit(2);
}
const here = __dirname;
const xterm = path.join(here, "node_modules", "@xterm", "xterm");
const fit = path.join(here, "node_modules", "@xterm", "addon-fit");
const read = (file) => fs.readFileSync(file, "utf8");
const withoutSourceMap = (text) => text.replace(/\/\/# sourceMappingURL=.*$/m, "");
const htmlText = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
// subtle: a "</script" inside inlined code would end its element early.
const scriptSafe = (text) => text.replace(/<\/(script)/gi, "<\\/$1");

const pageModules = ["language.js", "report-help.js", "drawing.js", "line-input.js", "page-run.js", "page.js"];
const parts = {
  "/*XTERM_CSS*/": read(path.join(xterm, "css", "xterm.css")),
  "/*NIZ_MODULE*/": fs.readFileSync(modulePath).toString("base64"),
  "/*XTERM_JS*/": scriptSafe(withoutSourceMap(read(path.join(xterm, "lib", "xterm.js")))),
  "/*XTERM_FIT_JS*/": scriptSafe(withoutSourceMap(read(path.join(fit, "lib", "addon-fit.js")))),
  "/*NIZ_VERSION*/": htmlText(version),
  "/*LICENSE_TEXT*/": htmlText(read(path.join(here, "..", "LICENSE")).trimEnd()),
  "/*LOADER_JS*/": scriptSafe(read(path.join(here, "loader.js"))),
  // The page's modules, each using those before it.
  "/*PAGE_JS*/": scriptSafe(pageModules.map((name) => read(path.join(here, name))).join("\n")),
  "<!--GUIDE_SR_LATN-->": read(path.join(here, "guide-sr-latn.html")).trimEnd(),
};
let page = read(path.join(here, "page.html"));
for (const [marker, text] of Object.entries(parts)) {
  // A function, so that "$" in the inlined code is taken literally.
  page = page.replace(marker, () => text);
}
fs.writeFileSync(outputPath, page);
console.log(`${outputPath}: ${Buffer.byteLength(page)} bytes (module ${fs.statSync(modulePath).size} bytes)`);
