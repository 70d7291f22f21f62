// The page in English and in Serbo-Croatian, in headless Chromium: which
// of the browser's languages choose which, the two guides alike in their
// structure and their reports, the switch by keyboard and across a reload,
// a page without storage, the page's own texts following a switch, and
// screenshots of both at desktop and phone size.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), CHROMIUM, NIZ_WEB_OUT.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { sharedBrowser, openPage, runInPage, type, downloadedFile, ended, out } = require("./page-harness");
const language = require("../../web/language.js");
const reportHelp = require("../../web/report-help.js");

const shared = sharedBrowser();

test("Serbo-Croatian byte counts take the noun's form for their number", () => {
  const cases = [[1, "bajt"], [2, "bajta"], [4, "bajta"], [5, "bajtova"], [11, "bajtova"], [12, "bajtova"],
    [14, "bajtova"], [21, "bajt"], [22, "bajta"], [82, "bajta"], [101, "bajt"], [111, "bajtova"],
    [112, "bajtova"], [410, "bajtova"], [0, "bajtova"]];
  for (const [count, noun] of cases) {
    assert.equal(language.bytesText(count), `${count} ${noun}`);
  }
});

test("every text the page writes has its Serbo-Croatian, and every report its help in both languages", () => {
  const english = language.texts[language.english];
  const serbian = language.texts[language.serboCroatian];
  assert.deepEqual(Object.keys(serbian).sort(), Object.keys(english).sort());
  for (const [key, text] of Object.entries(english)) {
    assert.equal(typeof serbian[key], typeof text, key);
    if (typeof text === "function") {
      // Numbers and a name where a text takes them: none is left out.
      const args = Array.from({ length: text.length }, (_, at) => 21 + at);
      assert.equal(serbian[key].length, text.length, key);
      assert.doesNotMatch(serbian[key](...args), /undefined/, key);
      for (const arg of args) {
        assert.ok(serbian[key](...args).includes(String(arg)), `${key} says ${arg}`);
      }
    }
  }
  const reports = reportHelp.reportHelp.map(([code, where]) => `${code} ${where}`);
  assert.deepEqual(Object.keys(reportHelp.reportHelpSerboCroatian).sort(), [...reports].sort());
  assert.equal(new Set(reports).size, reports.length, "a report listed twice");
});

// The browser's languages, as Chromium hands them to the page when a user
// sets them, and the page's language they give.
const choices = [
  [["sr"], "sr-Latn"],
  [["sr-Latn"], "sr-Latn"],
  [["sr-Latn-RS", "sr"], "sr-Latn"],
  [["sr-Cyrl-RS"], "sr-Latn"],
  [["hr"], "sr-Latn"],
  [["hr-HR", "hr"], "sr-Latn"],
  [["bs"], "sr-Latn"],
  [["bs-BA"], "sr-Latn"],
  [["sh"], "sr-Latn"],
  [["cnr"], "sr-Latn"],
  [["cnr-ME"], "sr-Latn"],
  [["de-DE", "hr"], "sr-Latn"],
  [["en-US", "hr"], "en"],
  [["en-GB"], "en"],
  [["fr-FR", "de"], "en"],
  [["sl-SI", "mk"], "en"],
];

test("the page's language is the first of the browser's languages that the page has, else English", async () => {
  for (const [languages, expected] of choices) {
    const page = await shared.browser.newPage();
    try {
      // A choice made with the switch would outweigh the browser's.
      await page.evaluateOnNewDocument(() => localStorage.removeItem("niz.language"));
      const session = await page.createCDPSession();
      await session.send("Emulation.setUserAgentOverride", {
        userAgent: await shared.browser.userAgent(),
        acceptLanguage: languages.join(","),
      });
      await page.goto(pathToFileURL(process.env.NIZ_PAGE).href);
      await page.waitForFunction(() => window.nizLanguage);
      const got = await page.evaluate(() => ({ languages: [...navigator.languages], lang: document.documentElement.lang }));
      assert.deepEqual(got, { languages, lang: expected }, languages.join(","));
    } finally {
      await page.close();
    }
  }
});

// The outline of a guide: its headings' levels, each table's rows and
// columns, each list's items, the examples and the answers typed in them.
function outline(id) {
  const guide = document.getElementById(id);
  return {
    headings: [...guide.querySelectorAll("h2, h3")].map((heading) => heading.tagName),
    tables: [...guide.querySelectorAll("table")].map((table) =>
      [...table.rows].map((row) => [...row.cells].map((cell) => cell.tagName + (cell.rowSpan > 1 ? cell.rowSpan : "")))),
    lists: [...guide.querySelectorAll("ul")].map((list) => list.children.length),
    examples: [...guide.querySelectorAll("pre")].map((example) => example.textContent),
    answers: [...guide.querySelectorAll("kbd")].map((answer) => answer.textContent),
    // All but the one that names its part in words, r#digits.
    codes: [...guide.querySelectorAll("li code")].map((code) => code.textContent).filter((code) => !code.startsWith("r#")),
    programWrites: [...guide.querySelectorAll("table")][0].querySelectorAll("tbody tr td:first-child").length,
  };
}

test("the Serbo-Croatian guide has the English one's sections, tables, examples and every report", async () => {
  const page = await openPage(shared.browser, { query: "" });
  try {
    const english = await page.evaluate(outline, "help");
    const serbian = await page.evaluate(outline, "help-sr");
    assert.deepEqual(serbian, english);
    const reports = await page.evaluate(() => {
      const rows = (id) => [...document.querySelectorAll(`#${id} tbody tr`)].map((row) => ({
        report: row.cells[0].textContent,
        helpLang: row.cells[1].closest("[lang]").lang,
        help: row.cells[1].textContent,
      }));
      return { english: rows("reports"), serbian: rows("reports-sr") };
    });
    assert.ok(reports.english.length > 0, "the English guide lists the reports");
    assert.deepEqual(reports.serbian.map((row) => row.report), reports.english.map((row) => row.report));
    const untranslated = reports.serbian.filter((row) => row.helpLang !== "sr-Latn" || !row.help).map((row) => row.report);
    assert.deepEqual(untranslated, [], "every report has its help in Serbo-Croatian");
    // Latin script with its own letters, no Cyrillic.
    const text = await page.evaluate(() => document.getElementById("help-sr").textContent);
    for (const letter of "čćđšž") {
      assert.ok(text.includes(letter), `the guide writes ${letter}`);
    }
    assert.doesNotMatch(text, /[\u0400-\u04ff]/);
  } finally {
    await page.close();
  }
});

const chosen = () => ({
  lang: document.documentElement.lang,
  checked: document.querySelector("#language input:checked").value,
  serbianGuide: !document.getElementById("help-sr").hidden,
});

test("the switch works from the keyboard and holds across a reload", async () => {
  const page = await openPage(shared.browser, { query: "" });
  // A reload at a question asks first: the run would be lost.
  page.on("dialog", (dialog) => dialog.accept());
  try {
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.waitForFunction(() => window.niz && window.niz.record.waiting);
    assert.deepEqual(await page.evaluate(chosen), { lang: "en", checked: "en", serbianGuide: false });
    await page.focus("#language input:checked");
    await page.keyboard.press("ArrowRight");
    assert.deepEqual(await page.evaluate(chosen), { lang: "sr-Latn", checked: "sr-Latn", serbianGuide: true });
    await page.reload();
    await page.waitForFunction(() => window.niz && window.niz.record.waiting);
    assert.deepEqual(await page.evaluate(chosen), { lang: "sr-Latn", checked: "sr-Latn", serbianGuide: true });
    await page.focus("#language input:checked");
    await page.keyboard.press("ArrowLeft");
    await page.reload();
    await page.waitForFunction(() => window.niz && window.niz.record.waiting);
    assert.deepEqual(await page.evaluate(chosen), { lang: "en", checked: "en", serbianGuide: false });
  } finally {
    await page.close();
  }
});

// Chooses a language with the switch, then goes back to the terminal.
async function choose(page, chosenLanguage) {
  await page.click(`#language input[value='${chosenLanguage}']`);
  await page.focus("#screen textarea");
}

test("a page whose storage throws still switches, for as long as it is open", async () => {
  const errors = [];
  const page = await openPage(shared.browser, {
    query: "",
    before: () => {
      Object.defineProperty(window, "localStorage", {
        get() {
          throw new DOMException("no storage here", "SecurityError");
        },
      });
    },
  });
  page.on("pageerror", (error) => errors.push(error.message));
  try {
    assert.equal(await page.evaluate(() => {
      try {
        return typeof window.localStorage;
      } catch (error) {
        return error.name;
      }
    }), "SecurityError");
    // The language's script ran to its end: an error would have stopped it.
    assert.equal(await page.evaluate(() => typeof window.nizLanguage), "object");
    await choose(page, "sr-Latn");
    assert.deepEqual(await page.evaluate(chosen), { lang: "sr-Latn", checked: "sr-Latn", serbianGuide: true });
    await runInPage(page, ["2\r", "1 0\r", "1\r"]);
    assert.match(await page.evaluate(() => document.getElementById("status").textContent),
      /^Program je završio s izlaznim statusom 0\./);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// Every text the page shows but the terminal's, in reading order.
const allTexts = () =>
  [...document.querySelectorAll("header, #program > :not(#screen), #help, #help-sr, footer")]
    .filter((element) => !element.closest("[hidden]"))
    .map((element) => element.innerText)
    .join("\n");

test("the page's own texts follow the switch, and the English comes back as it was", async () => {
  const page = await openPage(shared.browser, { query: "" });
  try {
    const englishOpening = await page.evaluate(allTexts);
    const englishTitle = await page.title();
    await choose(page, "sr-Latn");
    await runInPage(page, ["1\r", "1 0\r", "2\r", "1\r", "1\r"]);
    await page.click("#new-run");
    await runInPage(page, ["1\r", "1 0\r", "2\r"]);
    const serbian = await page.evaluate(() => ({
      status: document.getElementById("status").textContent,
      help: document.querySelector("#report .help").textContent,
      reportLang: document.getElementById("report").lang,
      files: document.getElementById("files").textContent,
      keys: document.getElementById("keys").getAttribute("aria-label"),
      buttons: [...document.querySelectorAll("#keys button, #controls button")].map((button) => button.textContent),
    }));
    assert.deepEqual(serbian, {
      status: "Program je završio s izlaznim statusom 1. run-time error F6415: OPEN(nizovi) - file already exists. " +
        "Datoteka \u201enizovi\u201c ostala je od ranijeg izvođenja: preuzmite je ako vam treba, pritisnite " +
        "\u201eUkloni\u201c, pa \u201ePokreni ponovo\u201c. Novo izvođenje: \u201ePokreni ponovo\u201c ili Ctrl-Enter.",
      help: "Datoteka \u201enizovi\u201c ostala je od ranijeg izvođenja: preuzmite je ako vam treba, pritisnite " +
        "\u201eUkloni\u201c, pa \u201ePokreni ponovo\u201c.",
      reportLang: "en",
      files: "Preuzmi \u201enizovi\u201c (82 bajta) Ukloni",
      keys: "Tipke terminala",
      buttons: ["Enter", "Kraj ulaza (Ctrl-D)", "Ctrl-Z", "Zaustavi (Ctrl-C)", "Pokreni ponovo", "Sačuvaj ispis s ekrana"],
    });
    await choose(page, "en");
    const english = await page.evaluate(() => ({
      status: document.getElementById("status").textContent,
      files: document.getElementById("files").textContent,
      reportLang: document.getElementById("report").getAttribute("lang"),
    }));
    assert.match(english.status, /^The program ended with exit status 1\. .* press Remove, then New run\. New run or Ctrl-Enter starts again\.$/);
    assert.equal(english.files, "Download \u201cnizovi\u201d (82 bytes) Remove");
    assert.equal(english.reportLang, null);
    // Back at the opening, in English, the page reads as it did.
    await page.click("#files button.remove");
    await page.click("#new-run");
    await page.waitForFunction(() => window.niz.record.waiting);
    const opening = await page.evaluate(allTexts);
    const lines = (text) => text.split("\n").map((line) => line.trim()).filter(Boolean);
    assert.deepEqual(lines(opening), lines(englishOpening));
    assert.equal(await page.title(), englishTitle);
  } finally {
    await page.close();
  }
});

// A paste of `text` into the terminal, as the browser hands one over.
const paste = (text) => {
  const data = new DataTransfer();
  data.setData("text/plain", text);
  const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
  document.querySelector(".xterm-helper-textarea").dispatchEvent(event);
};
const status = () => document.getElementById("status").textContent;
const startsAgain = "Novo izvođenje: \u201ePokreni ponovo\u201c ili Ctrl-Enter.";

const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// name | what is done on the Serbo-Croatian page at its first prompt | the status line after it
// | the window, when not a desktop's
const actions = [
  ["a run's end", (page) => runInPage(page, ["2\r", "1 0\r", "1\r"]),
    `Program je završio s izlaznim statusom 0. ${startsAgain}`],
  ["a report", (page) => runInPage(page, ["5\r", "0.5 1\r", "2\r", "2\r", "0\r"]),
    "Program je završio s izlaznim statusom 1. run-time error F6311: READ(nizovi) - illegal record number. " +
    `Slogovi se broje od 1: čitanje počnite od sloga 1 ili većeg. ${startsAgain}`],
  ["Ctrl-C at a question on the screen", async (page) => {
    await type(page, "4\r");
    // Once drawn: a Ctrl-C before that stops the drawing too, and says so.
    await page.waitForFunction(() => window.niz.terminal().visible.some((row) => row.includes("unesite b i k")));
    await type(page, "\x03");
    await page.waitForFunction(ended);
  },
    `Program je prekinut tipkama Ctrl-C, izlazni status 130. ${startsAgain}`],
  ["a paste past the line input, the run going on", async (page) => {
    await page.evaluate(paste, "1".repeat(4100));
    await page.waitForFunction((old) => document.getElementById("status").textContent !== old, {}, "Program radi.");
  }, "Program radi. Kraj otkucanog ili zalijepljenog teksta nije uzet (5 znakova): kao u terminalu, red za unos " +
    "prima najviše 4095 znakova."],
  ["a paste past the line input, ended by its line end", async (page) => {
    await page.evaluate(paste, "1".repeat(5000) + "\n");
    await page.waitForFunction(ended);
  }, "Program je završio s izlaznim statusom 1. run-time error F6407: READ(CON) - terminal buffer overflow. " +
    "Upisani red je duži od 130 znakova (i zalijepljeni: stranica uzima koliko stane u red terminala). " +
    `${startsAgain} Kraj otkucanog ili zalijepljenog teksta nije uzet (905 znakova).`],
  ["a save after the end", async (page) => {
    await runInPage(page, ["2\r", "1 0\r", "1\r"]);
    await page.click("#save-output");
    await downloadedFile(page, "niz-screen.txt");
  }, `Program je završio s izlaznim statusom 0. ${startsAgain}`],
  ["a run's end on a phone, which has no Ctrl-Enter", (page) => runInPage(page, ["2\r", "1 0\r", "1\r"]),
    "Program je završio s izlaznim statusom 0. Novo izvođenje: \u201ePokreni ponovo\u201c.", phone],
];

// Words of the page's English that no Serbo-Croatian status has; the
// program's own report is taken out first.
const englishWords = /\b(The|the|Running|run|starts|bytes?|characters?|saved|taken|dropped|interrupted)\b/;

test("on the Serbo-Croatian page the status line speaks Serbo-Croatian after every action, and again after a switch", async () => {
  for (const [name, act, expected, viewport] of actions) {
    const page = await openPage(shared.browser, { query: "", ...(viewport && { viewport }) });
    try {
      await choose(page, "sr-Latn");
      await act(page);
      const shown = await page.evaluate(status);
      assert.equal(shown, expected, name);
      assert.doesNotMatch(shown.replace(/run-time error .*?\. /, ""), englishWords, name);
      // There and back: the same state said in English, then again as it was.
      await choose(page, "en");
      assert.doesNotMatch(await page.evaluate(status), /Program je|Novo izvođenje|Kraj otkucanog/, `${name}, in English`);
      await choose(page, "sr-Latn");
      assert.equal(await page.evaluate(status), expected, `${name}, switched back`);
    } finally {
      await page.close();
    }
  }
});

test("screenshots of both languages at desktop and phone size", async () => {
  const sizes = { desktop: { width: 1280, height: 800 }, phone };
  for (const [size, viewport] of Object.entries(sizes)) {
    for (const chosenLanguage of ["en", "sr-Latn"]) {
      const page = await openPage(shared.browser, { query: "", viewport });
      try {
        await choose(page, chosenLanguage);
        await runInPage(page, ["5\r", "0.5 1\r", "2\r", "2\r", "3\r"]);
        const file = path.join(out, `niz-page-${chosenLanguage === "en" ? "en" : "sr"}-${size}.png`);
        await page.screenshot({ path: file });
      } finally {
        await page.close();
      }
    }
  }
});
