// axe-core's audit of a page against the WCAG 2.1 A and AA rules, as an
// expression to evaluate in any engine's tab: every violation as "rule
// (impact): the elements", for a report and a diff, and how many rules the
// page passed (none: axe did not run).
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");

const axeSource = fs.readFileSync(
  path.join(__dirname, "..", "..", "..", "web", "node_modules", "axe-core", "axe.min.js"),
  "utf8",
);
const axeTags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
const audit = `(() => {
  if (typeof axe === "undefined") {
    const script = document.createElement("script");
    script.textContent = ${JSON.stringify(axeSource)};
    document.head.append(script);
  }
  return axe.run(document, { runOnly: { type: "tag", values: ${JSON.stringify(axeTags)} } })
    .then((result) => ({
      passed: result.passes.length,
      violations: result.violations.map((violation) =>
        violation.id + " (" + violation.impact + "): " + violation.nodes.map((node) => node.target.join(" ")).join(", ")),
    }));
})()`;

// Fails the test `t` on any violation in `audits` (moment to the audit's
// result), each one written out first.
function assertNoViolations(t, engineName, audits) {
  const found = {};
  for (const [when, result] of Object.entries(audits)) {
    found[when] = result.violations;
    for (const violation of result.violations) {
      t.diagnostic(`${engineName}, ${when}: ${violation}`);
    }
  }
  assert.ok(Object.values(audits).every((result) => result.passed > 0), "axe-core ran its rules");
  assert.deepEqual(found, Object.fromEntries(Object.keys(audits).map((when) => [when, []])));
}

module.exports = { audit, assertNoViolations };
