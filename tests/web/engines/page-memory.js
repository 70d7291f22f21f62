// The resident memory of the processes that draw an engine's pages, found
// by their command lines under the session's own process.
"use strict";
const fs = require("node:fs");

const pageProcess = {
  Chromium: /--type=renderer/,
  Firefox: /-contentproc.*\btab\b/,
  WebKit: /WebKitWebProcess/,
};

function parentOf(pid) {
  return Number(/PPid:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, "latin1"))[1]);
}

function descends(pid, ancestor) {
  for (let step = 0; step < 6 && pid > 1; step += 1) {
    pid = parentOf(pid);
    if (pid === ancestor) {
      return true;
    }
  }
  return false;
}

// The largest resident size, in bytes, of the engine's page processes.
function pageMemory(engine, root) {
  let largest = 0;
  for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, "latin1").replace(/\0/g, " ");
      if (pageProcess[engine].test(command) && descends(Number(pid), root)) {
        const status = fs.readFileSync(`/proc/${pid}/status`, "latin1");
        largest = Math.max(largest, Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024);
      }
    } catch {
      // the process ended meanwhile
    }
  }
  return largest;
}

module.exports = { pageMemory };
