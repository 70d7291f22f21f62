// The engine's own share of a long listing's memory: a page with the same
// terminal, options and drawing as niz.html that writes nothing but a
// listing's lines, of the program's length, through it. It answers the
// dialogue as long-listing.js types it (the line count first, two more
// lines, then the listing) and keeps window.niz.record as niz.html does,
// so that both are measured alike. With ?keep=K it also keeps K copies of
// every line, packed in buffers of a MiB: the page a bound on memory must
// find.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const web = path.join(__dirname, "..", "..", "..", "web");
const read = (...parts) => fs.readFileSync(path.join(web, ...parts), "utf8");
const scriptSafe = (text) => text.replace(/<\/(script)/gi, "<\\/$1");

// The lines come as the program writes them, by the page's own bounds
// (page-run.js): a stretch of `stretchMost` bytes, then on once the
// terminal has drawn a piece, or a pause while more than `behindMost` wait
// to be drawn, on again below `behindFew`.
const listing = `
const terminal = new Terminal({ cols: 80, rows: 24, scrollback: 20000, convertEol: false,
  cursorBlink: true, fontFamily: "monospace", fontSize: 15, screenReaderMode: true });
terminal.open(document.getElementById("screen"));
terminal.options.screenReaderMode = false;
const drawing = new Drawing(terminal, pieceSize);
const started = performance.now();
window.niz = { record: { waiting: true, status: null, shownMs: null } };
const answers = [];
let typed = "";
terminal.onData((data) => {
  typed += data;
  if (!typed.endsWith("\\r")) return;
  answers.push(typed);
  typed = "";
  if (answers.length === 3) {
    window.niz.record.waiting = false;
    list(Number(answers[0]));
  }
});
terminal.focus();
// Each line is made in one buffer, digit by digit, so that the page
// itself leaves nothing to collect.
function list(n) {
  const line = new TextEncoder().encode("       i=*****         d=" + " ".repeat(10) + ".0000\\r\\n");
  const digits = (value, end, width) => {
    for (let at = end - 1; at >= end - width; at -= 1) {
      line[at] = value > 0 ? 48 + (value % 10) : 32;
      value = Math.floor(value / 10);
    }
  };
  const search = new URLSearchParams(location.search);
  const copies = search.has("keep") ? Number(search.get("keep") || 1) : 0;
  const kept = [];
  let keptIn = new Uint8Array(1 << 20);
  let keptAt = 0;
  const keep = () => {
    if (keptAt + line.length > keptIn.length) {
      kept.push(keptIn);
      keptIn = new Uint8Array(1 << 20);
      keptAt = 0;
    }
    keptIn.set(line, keptAt);
    keptAt += line.length;
  };
  window.kept = kept;
  let i = 1;
  const more = () => {
    let stretch = 0;
    while (i <= n) {
      if (i < 100000) {
        digits(i, 14, 5);
      } else if (i === 100000) {
        line.fill(42, 9, 14);
      }
      digits(i, 35, 10);
      drawing.add(line);
      for (let copy = 0; copy < copies; copy += 1) {
        keep();
      }
      i += 1;
      stretch += line.length;
      if (drawing.behind > behindMost) {
        drawing.whenBehind(behindFew, () => setTimeout(more, 0));
        return;
      }
      if (stretch >= stretchMost) {
        drawing.whenBehind(drawing.behind - 1, more);
        return;
      }
    }
    window.niz.record.status = 0;
    drawing.whenBehind(0, () => { window.niz.record.shownMs = performance.now() - started; });
  };
  more();
}
`;

// Writes the page into `folder`; returns its path.
function writeTrueLimitPage(folder) {
  const xterm = path.join("node_modules", "@xterm", "xterm");
  const page = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>a listing through the terminal alone</title>
<style>${read(xterm, "css", "xterm.css")}</style></head>
<body><div id="screen" style="width: calc(80ch + 40px)"></div>
<script>${scriptSafe(read(xterm, "lib", "xterm.js"))}</script>
<script>${scriptSafe(read("drawing.js"))}
${scriptSafe(read("page-run.js"))}
${listing}</script></body></html>
`;
  const file = path.join(folder, "true-limit.html");
  fs.writeFileSync(file, page);
  return file;
}

module.exports = { writeTrueLimitPage };
