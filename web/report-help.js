// The reports a run can end with in the page, and what to do about each:
// the guide's table and the help under a report. The texts after "- " are
// the program's own; a test holds them to errors/error-report.cpp's table.
"use strict";

// code | statement and unit | the program's text | what to do
const reportHelp = [
  ["F6415", "OPEN(nizovi)", "file already exists",
    "\u201cnizovi\u201d is there from an earlier file run: download it if you want it, press Remove, then New run."],
  ["F6422", "WRITE(nizovi)", "no space left on device",
    "In the page \u201cnizovi\u201d holds at most 26,188,824 records (just under 2 GiB): ask for fewer elements."],
  ["F6311", "READ(nizovi)", "illegal record number", "Records are numbered from 1: start the reading at 1 or more."],
  ["F6501", "READ(nizovi)", "end of file encountered",
    "The reading went past the last record written (the file holds n records); the records before it were listed."],
  ["F6103", "READ(nizovi)", "invalid REAL",
    "An element of 1e10 or more, or of \u22121e9 or less, is written as asterisks and cannot be read back."],
  ["F6101", "READ(nizovi)", "invalid INTEGER",
    "A record number of 100000 or more is written as asterisks and cannot be read back."],
  ["F6501", "READ(CON)", "end of file encountered",
    "The input ended (Ctrl-D at the start of a line, or a line with Ctrl-Z) before every answer was given."],
  ["F6100", "READ(CON)", "INTEGER overflow on input", "A whole number lies beyond \u00b12147483647."],
  ["F6101", "READ(CON)", "invalid INTEGER",
    "A whole number was expected (n, the choice, the count, the first record): 1.5 or abc is refused."],
  ["F6302", "READ(CON)", "multiple radix specifiers", "A number has two #, as 16#1#2."],
  ["F6303", "READ(CON)", "illegal radix specifier", "The radix before # must be 2 to 36, without a sign."],
  ["F6102", "READ(CON)", "REAL indefinite ( uninitialized or previous error )",
    "A number starts with two decimal points."],
  ["F6103", "READ(CON)", "invalid REAL", "b or k is not a number, as 1e, 1.2.3 or abc."],
  ["F6104", "READ(CON)", "REAL math overflow", "b or k lies beyond about \u00b11.8e308."],
  ["F6502", "READ(CON)", "positive integer expected in repeat field", "The count before * must be 1 or more."],
  ["F6503", "READ(CON)", "multiple repeat field", "A value has two *, as 2*3*4."],
  ["F6504", "READ(CON)", "invalid number in list-directed input", "A number in quotes or parentheses, as '5' or (5)."],
  ["F6407", "READ(CON)", "terminal buffer overflow",
    "A typed line is longer than 130 characters (a paste too: the page keeps what a terminal line holds)."],
  ["M6104", "MATH", "floating-point error: overflow",
    "The sequence grew beyond about \u00b11.8e308 (exit status 132)."],
];

// The help for the report `report` (its two lines), or null.
function helpFor(report) {
  const found = /run-time error (\S+): ?(\S+)/.exec(report);
  if (!found) {
    return null;
  }
  const row = reportHelp.find(([code, where]) => code === found[1] && where === found[2]);
  return row ? row[3] : null;
}

// The guide's table of reports, a row each.
function fillReportTable(body) {
  for (const [code, where, text, help] of reportHelp) {
    const row = document.createElement("tr");
    const report = document.createElement("td");
    const shown = document.createElement("code");
    shown.textContent = code + " " + where + " - " + text;
    report.append(shown);
    const meaning = document.createElement("td");
    meaning.textContent = help;
    row.append(report, meaning);
    body.append(row);
  }
}
