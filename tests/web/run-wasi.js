// Runs a WASI command module under Node's WASI support:
//   node run-wasi.js module.wasm [arguments...]
"use strict";
const fs = require("node:fs");
const { WASI } = require("node:wasi");

const [modulePath, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: "preview1", args: [modulePath, ...args], returnOnExit: true });
WebAssembly.compile(fs.readFileSync(modulePath))
  .then((module) => WebAssembly.instantiate(module, wasi.getImportObject()))
  .then((instance) => {
    process.exitCode = wasi.start(instance);
  });
