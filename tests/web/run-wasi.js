// Runs a WASI command module under Node's WASI support:
//   node run-wasi.js module.wasm [arguments...]
"use strict";
const fs = require("node:fs");
const { WASI } = require("node:wasi");

const [modulePath, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: "preview1", args: [modulePath, ...args], returnOnExit: true });
WebAssembly.compile(fs.readFileSync(modulePath))
  // The imports by name: Debian 12's Node.js 18 has no getImportObject().
  .then((module) => WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport }))
  .then((instance) => {
    process.exitCode = wasi.start(instance);
  });
