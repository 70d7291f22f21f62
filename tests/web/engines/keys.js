// A typed chunk as key strokes: runs of plain text, Enter, Backspace and
// the control keys the page knows.
"use strict";

const named = { "\r": "Enter", "\x7f": "Backspace" };
const control = { "\x03": "c", "\x04": "d", "\x16": "v", "\x1a": "z" };

// A list of { text }, { key } (a name in `named`) and { control } (a letter).
function strokes(chunk) {
  const list = [];
  let text = "";
  for (const key of chunk) {
    if (named[key] === undefined && control[key] === undefined) {
      text += key;
      continue;
    }
    if (text) {
      list.push({ text });
      text = "";
    }
    list.push(named[key] !== undefined ? { key: named[key] } : { control: control[key] });
  }
  if (text) {
    list.push({ text });
  }
  return list;
}

module.exports = { strokes };
