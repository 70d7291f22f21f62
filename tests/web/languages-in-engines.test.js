// The page's language in Chromium, Firefox and WebKit, each started with
// the browser's languages set as a user sets them (Chromium's
// --accept-lang, Firefox's intl.accept_languages, WebKitGTK's locale):
// Croatian gives the Serbo-Croatian page, German the English one, the
// switch is remembered across a reload, and axe-core finds nothing on the
// Serbo-Croatian page.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html); NIZ_ENGINES may narrow the
// engines. An engine that is missing here is skipped with a line saying why.
"use strict";
const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { pathToFileURL } = require("node:url");
const { audit, assertNoViolations } = require("./engines/axe");
const { localeMissing } = require("./engines/locale");

const engines = (process.env.NIZ_ENGINES || "chromium,firefox,webkit")
  .split(",")
  .map((name) => require(`./engines/${name.trim()}`));
const page = pathToFileURL(process.env.NIZ_PAGE).href;
const desktop = { width: 1280, height: 800 };

// What a reader finds first: the page's language, which guide shows, the
// switch's state and one button's label.
const seen = `({
  lang: document.documentElement.lang,
  englishGuide: !document.getElementById("help").hidden,
  serbianGuide: !document.getElementById("help-sr").hidden,
  checked: document.querySelector("#language input:checked").value,
  newRun: document.getElementById("new-run").textContent,
})`;
const serbianPage = { lang: "sr-Latn", englishGuide: false, serbianGuide: true, checked: "sr-Latn", newRun: "Pokreni ponovo" };
const englishPage = { lang: "en", englishGuide: true, serbianGuide: false, checked: "en", newRun: "New run" };

// A session of `engine` with the browser's `languages`, from before the
// suite's first test to after its last.
function sessionWith(engine, languages) {
  const shared = { session: null };
  before(async () => {
    shared.session = await engine.launch({ languages });
  });
  after(async () => {
    await shared.session?.close();
  });
  return shared;
}

async function opened(session) {
  const tab = await session.open(page, desktop);
  await tab.waitFor("window.niz && window.niz.record.waiting && window.nizLanguage");
  return tab;
}

for (const engine of engines) {
  // WebKitGTK has the one language of its locale, made here from the
  // system's locale sources.
  const missing = engine.missing() ||
    (engine.name === "WebKit" && (localeMissing("hr-HR") || localeMissing("de-DE"))) || null;
  if (missing) {
    console.log(`web pass: the page's languages in ${engine.name} skipped: ${missing}`);
  }
  describe(`${engine.name}: the page's language`, { skip: missing || false }, () => {
    describe("a browser that asks for Croatian", () => {
      const shared = sessionWith(engine, ["hr-HR", "hr"]);

      test("gets the page in Serbo-Croatian, and axe-core finds no WCAG 2.1 A or AA violation in it", async (t) => {
        const tab = await opened(shared.session);
        try {
          assert.deepEqual(await tab.evaluate(seen), serbianPage);
          const afterLoad = await tab.evaluate(audit);
          // A file run that ends with a report: the status line, the
          // report's help and the file list all speak Serbo-Croatian.
          for (const chunk of ["5\r", "0.5 1\r", "2\r", "2\r", "0\r"]) {
            await tab.waitFor("window.niz.record.waiting");
            await tab.type(chunk);
          }
          await tab.waitFor("window.niz.record.status !== null");
          const texts = await tab.evaluate(`({
            status: document.getElementById("status").textContent,
            help: document.querySelector("#report .help").textContent,
            helpLang: document.querySelector("#report .help").lang,
            files: document.getElementById("files").textContent,
          })`);
          assert.deepEqual(texts, {
            status: "Program je završio s izlaznim statusom 1. run-time error F6311: READ(nizovi) - illegal record " +
              "number. Slogovi se broje od 1: čitanje počnite od sloga 1 ili većeg. Novo izvođenje: " +
              "\u201ePokreni ponovo\u201c ili Ctrl-Enter.",
            help: "Slogovi se broje od 1: čitanje počnite od sloga 1 ili većeg.",
            helpLang: "sr-Latn",
            files: "Preuzmi \u201enizovi\u201c (410 bajtova) Ukloni",
          });
          const afterReport = await tab.evaluate(audit);
          assertNoViolations(t, engine.name, { afterLoad, afterReport });
        } finally {
          await tab.close();
        }
      });

      test("keeps the language chosen with the switch across a reload", async () => {
        for (const [choice, expected] of [["en", englishPage], ["sr-Latn", serbianPage]]) {
          const tab = await opened(shared.session);
          try {
            await tab.click(`#language input[value="${choice}"]`);
            assert.deepEqual(await tab.evaluate(seen), expected, `just after choosing ${choice}`);
          } finally {
            await tab.close();
          }
          const again = await opened(shared.session);
          try {
            assert.deepEqual(await again.evaluate(seen), expected, `${choice} after a reload`);
          } finally {
            await again.close();
          }
        }
      });
    });

    describe("a browser that asks for German", () => {
      const shared = sessionWith(engine, ["de-DE", "de"]);

      test("gets the page in English", async () => {
        const tab = await opened(shared.session);
        try {
          assert.deepEqual(await tab.evaluate(seen), englishPage);
        } finally {
          await tab.close();
        }
      });
    });
  });
}
