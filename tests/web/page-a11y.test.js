// The page for a screen reader and an audit: axe-core's WCAG 2.1 A and AA
// rules at the opening, while a question waits, after a run and after a
// report; the program's text and the end of a run where a reader finds
// them.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { sharedBrowser, openPage, type, runInPage, out } = require("./page-harness");

const shared = sharedBrowser();

const axeSource = fs.readFileSync(
  path.join(__dirname, "..", "..", "web", "node_modules", "axe-core", "axe.min.js"),
  "utf8",
);

const figures = {};

async function audit(page, moment) {
  if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) {
    await page.evaluate(axeSource);
  }
  const result = await page.evaluate(() =>
    window.axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } }),
  );
  figures[moment] = { violations: result.violations.length, passes: result.passes.length };
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  assert.deepEqual(found, [], `axe-core at ${moment}`);
}

test("no WCAG 2.1 A or AA violation at the opening, at a question, after a run and after a report", async () => {
  const page = await openPage(shared.browser);
  try {
    await audit(page, "the opening");
    await type(page, "2\r");
    await page.waitForFunction(() => window.niz.record.waiting);
    await audit(page, "a question waiting");
    await runInPage(page, ["1 0\r", "2\r", "1\r", "1\r"]);
    await audit(page, "after a file run");
    await page.click("#new-run");
    await runInPage(page, ["1\r", "1 0\r", "2\r"]);
    await audit(page, "after the F6415 report");
  } finally {
    await page.close();
  }
  fs.writeFileSync(path.join(out, "axe.json"), JSON.stringify(figures, null, 2));
});

test("a screen reader finds the questions, the listing, the report and the end of the run", async () => {
  const page = await openPage(shared.browser);
  try {
    await runInPage(page, ["3\r", "1 1\r", "2\r", "1\r", "1\r"]);
    await page.click("#new-run");
    await runInPage(page, ["1\r", "1 1\r", "2\r"]);
    // xterm's screen-reader mode: its rows follow the screen a moment later.
    await page.waitForFunction(() =>
      [...document.querySelectorAll(".xterm-accessibility-tree [role=listitem]")].some((row) =>
        row.textContent.includes("file already exists")));
    // xterm's screen-reader mode: the rows as text, in the program's language.
    const reader = await page.evaluate(() => ({
      rows: [...document.querySelectorAll(".xterm-accessibility-tree [role=listitem]")].map((row) => row.textContent),
      lang: document.querySelector(".xterm-accessibility-tree").closest("[lang]").lang,
      pageLang: document.documentElement.lang,
      status: document.querySelector("#status").textContent,
      statusRole: document.querySelector("#status").getAttribute("role"),
      glossLang: [...document.querySelectorAll("#help td")].find((cell) => cell.textContent === "unesite b i k").lang,
      unnamed: [...document.querySelectorAll("button, a[href], input, textarea")]
        .filter((control) => !(control.getAttribute("aria-label") || control.textContent.trim() ||
          [...(control.labels || [])].some((label) => label.textContent.trim())))
        .map((control) => control.outerHTML),
    }));
    assert.equal(reader.pageLang, "en");
    assert.equal(reader.lang, "sr-Latn", "the program's text is marked Serbo-Croatian");
    assert.equal(reader.glossLang, "sr-Latn");
    for (const line of ["unesite broj elemenata niza", "unesite b i k ", "run-time error F6415: OPEN(nizovi)", "- file already exists"]) {
      assert.ok(reader.rows.some((row) => row.trimEnd() === line.trimEnd()), `a row reads "${line}"`);
    }
    assert.equal(reader.statusRole, "status");
    assert.match(reader.status, /exit status 1\. run-time error F6415: OPEN\(nizovi\) - file already exists\./);
    assert.match(reader.status, /press Remove/);
    assert.deepEqual(reader.unnamed, [], "every control has a name");
  } finally {
    await page.close();
  }
});
