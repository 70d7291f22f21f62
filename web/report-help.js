// The reports a run can end with in the page, and what to do about each,
// in English and in Serbo-Croatian: the guides' tables and the help under
// a report. The texts after "- " are the program's own; a test holds them
// to errors/error-report.cpp's table, and another the two languages' help
// to the same reports.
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

// The same help in Serbo-Croatian, by the code and where the report came from.
const reportHelpSerboCroatian = {
  "F6415 OPEN(nizovi)":
    "Datoteka \u201enizovi\u201c ostala je od ranijeg izvođenja: preuzmite je ako vam treba, pritisnite " +
    "\u201eUkloni\u201c, pa \u201ePokreni ponovo\u201c.",
  "F6422 WRITE(nizovi)":
    "Datoteka \u201enizovi\u201c u ovoj stranici prima najviše 26.188.824 sloga (nešto manje od 2 GiB): " +
    "zatražite manje elemenata.",
  "F6311 READ(nizovi)": "Slogovi se broje od 1: čitanje počnite od sloga 1 ili većeg.",
  "F6501 READ(nizovi)":
    "Čitanje je prešlo posljednji upisani slog (datoteka ima n slogova); slogovi prije njega su ispisani.",
  "F6103 READ(nizovi)":
    "Element od 1e10 ili veći, ili od \u22121e9 ili manji, upisan je kao zvjezdice i ne može se ponovo pročitati.",
  "F6101 READ(nizovi)":
    "Redni broj sloga od 100000 ili veći upisan je kao zvjezdice i ne može se ponovo pročitati.",
  "F6501 READ(CON)":
    "Ulaz je završen (Ctrl-D na početku reda ili red sa Ctrl-Z) prije nego što su dati svi odgovori.",
  "F6100 READ(CON)": "Cijeli broj je izvan granica \u00b12147483647.",
  "F6101 READ(CON)":
    "Očekivan je cijeli broj (n, izbor, broj slogova, prvi slog): 1.5 ili abc se ne prihvataju.",
  "F6302 READ(CON)": "Broj ima dva znaka #, kao 16#1#2.",
  "F6303 READ(CON)": "Baza ispred # mora biti od 2 do 36, bez predznaka.",
  "F6102 READ(CON)": "Broj počinje s dvije decimalne tačke.",
  "F6103 READ(CON)": "b ili k nije broj, kao 1e, 1.2.3 ili abc.",
  "F6104 READ(CON)": "b ili k je izvan granica od oko \u00b11.8e308.",
  "F6502 READ(CON)": "Broj ponavljanja ispred * mora biti 1 ili veći.",
  "F6503 READ(CON)": "Vrijednost ima dvije zvjezdice, kao 2*3*4.",
  "F6504 READ(CON)": "Broj u navodnicima ili zagradama, kao '5' ili (5).",
  "F6407 READ(CON)":
    "Upisani red je duži od 130 znakova (i zalijepljeni: stranica uzima koliko stane u red terminala).",
  "M6104 MATH": "Niz je narastao preko oko \u00b11.8e308 (izlazni status 132).",
};

// The help in `language` for the row [code, where, text, English help].
function rowHelp([code, where, , help], language) {
  return language === "sr-Latn" ? reportHelpSerboCroatian[code + " " + where] : help;
}

// The help in `language` for the report `report` (its two lines), or null.
function helpFor(report, language) {
  const found = /run-time error (\S+): ?(\S+)/.exec(report);
  if (!found) {
    return null;
  }
  const row = reportHelp.find(([code, where]) => code === found[1] && where === found[2]);
  return row ? rowHelp(row, language) : null;
}

// A guide's table of reports in `language`, a row each; the reports
// themselves are the program's, in English.
function fillReportTable(body, language) {
  for (const row of reportHelp) {
    const [code, where, text] = row;
    const line = document.createElement("tr");
    const report = document.createElement("td");
    const shown = document.createElement("code");
    shown.textContent = code + " " + where + " - " + text;
    if (language !== "en") {
      shown.lang = "en";
    }
    report.append(shown);
    const meaning = document.createElement("td");
    meaning.textContent = rowHelp(row, language);
    line.append(report, meaning);
    body.append(line);
  }
}

if (typeof module !== "undefined") {
  module.exports = { reportHelp, reportHelpSerboCroatian, helpFor };
}
