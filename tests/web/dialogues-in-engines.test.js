// niz.html opened from disk in Chromium, Firefox and WebKit, typed at with
// real key events, against the Linux program on a pseudo-terminal: every
// dialogue gives the same terminal bytes, exit status and "nizovi" in each
// engine. Also audits the page with axe-core in each engine.
//
// Set by run-web-pass.sh: NIZ_PAGE (niz.html), NIZ_NATIVE (the Linux
// program), NIZ_WEB_OUT (a folder for the screenshots and timings.json);
// NIZ_ENGINES may narrow the engines.
// An engine that is missing here is skipped with a line saying why.
"use strict";
const { describe, test, before, after } = require("node:test");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { dialogues, linuxRuns, compareDialogue } = require("./dialogues");

// NIZ_ENGINES narrows the engines, e.g. "firefox,webkit".
const engines = (process.env.NIZ_ENGINES || "chromium,firefox,webkit")
  .split(",")
  .map((name) => require(`./engines/${name.trim()}`));
const page = pathToFileURL(process.env.NIZ_PAGE).href + "?record";
const native = process.env.NIZ_NATIVE;
const out = process.env.NIZ_WEB_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "niz-web-"));
const desktop = { width: 820, height: 720 };

const { audit, assertNoViolations } = require("./engines/axe");

const figures = {};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

for (const engine of engines) {
  const missing = engine.missing();
  if (missing) {
    console.log(`web pass: ${engine.name} skipped: ${missing}`);
  }
  describe(engine.name, { skip: missing || false }, () => {
    let session;
    let startedAt;
    const figure = { version: null, dialoguesCompared: 0, runsCompared: 0, openedToFirstPromptMs: [] };
    figures[engine.name] = missing ? { skipped: missing } : figure;

    before(async () => {
      startedAt = Date.now();
      session = await engine.launch();
      figure.version = session.version;
    });
    after(async () => {
      if (session) {
        await session.close();
      }
      figure.seconds = (Date.now() - startedAt) / 1000;
      const opened = figure.openedToFirstPromptMs;
      figure.openedToFirstPromptMs = {
        median: opened.length ? Math.round(median(opened)) : null,
        max: opened.length ? Math.round(Math.max(...opened)) : null,
      };
    });

    for (const [name, runs] of dialogues) {
      test(name, async () => {
        // Run alongside the page: the comparisons wait for them.
        const linuxPromise = linuxRuns(native, runs);
        linuxPromise.catch(() => {}); // reported where it is awaited
        const tab = await session.open(page, desktop);
        try {
          await tab.waitFor("window.niz && (window.niz.record.waiting || window.niz.record.status !== null)");
          const timings = await compareDialogue(tab, name, runs, linuxPromise);
          figure.dialoguesCompared += 1;
          figure.runsCompared += timings.length;
          figure.openedToFirstPromptMs.push(timings[0].pageOpenedToFirstPromptMs);
          if (name === "the README's file session") {
            await tab.screenshot(path.join(out, `niz-page-${engine.name.toLowerCase()}.png`));
          }
        } finally {
          await tab.close();
        }
      });
    }

    test("axe-core finds no WCAG 2.1 A or AA violation, after the load and after a run", async (t) => {
      const tab = await session.open(page, desktop);
      try {
        await tab.waitFor("window.niz && window.niz.record.waiting");
        const afterLoad = await tab.evaluate(audit);
        for (const chunk of ["5\r", "0.5 1\r", "2\r", "2\r", "3\r"]) {
          await tab.waitFor("window.niz.record.waiting");
          await tab.type(chunk);
        }
        await tab.waitFor("window.niz.record.status !== null");
        const afterRun = await tab.evaluate(audit);
        figure.axe = { afterLoad, afterRun };
        assertNoViolations(t, engine.name, { afterLoad, afterRun });
      } finally {
        await tab.close();
      }
    });
  });
}

after(() => {
  fs.writeFileSync(path.join(out, "timings.json"), JSON.stringify(figures, null, 2) + "\n");
});
