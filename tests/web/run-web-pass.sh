#!/bin/sh
# The browser pass: builds the module and niz.html, the Linux program, and
# the conversion check, then runs the check under Node's WASI and the page
# against the Linux program in headless Chromium, in headless Firefox and in
# WebKit (under xvfb-run when there is no display).
#   tests/web/run-web-pass.sh [build folder]     (default build-web)
# Skipped, with a word and status 0, when Node.js or the wasm toolchain is
# missing; an engine that is missing is skipped with a word.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${1:-$source_dir/build-web}

started=$(date +%s)
step() {
  echo "web pass ($(($(date +%s) - started)) s): $1"
}
skip() {
  echo "web pass skipped: $1"
  exit 0
}
command -v node >/dev/null 2>&1 || skip "no Node.js"
command -v npm >/dev/null 2>&1 || skip "no npm"
command -v python3 >/dev/null 2>&1 || skip "no python3 for the pseudo-terminal runs"
command -v clang++-14 >/dev/null 2>&1 || command -v clang++ >/dev/null 2>&1 || skip "no clang++"
command -v llvm-ar-14 >/dev/null 2>&1 || command -v llvm-ar >/dev/null 2>&1 ||
  skip "no llvm-ar-14 (Debian package llvm-14)"
command -v wasm-opt >/dev/null 2>&1 || skip "no wasm-opt (Debian package binaryen)"
[ -f /usr/lib/wasm32-wasi/libc.a ] || skip "no WASI C library (Debian package wasi-libc)"
[ -f /usr/lib/wasm32-wasi/libc++.a ] || [ -f /usr/lib/llvm-14/lib/wasm32-wasi/libc++.a ] ||
  skip "no wasm32 C++ library (Debian package libc++-14-dev-wasm32)"

mkdir -p "$build"
build=$(cd "$build" && pwd)

if [ ! -d "$source_dir/web/node_modules/puppeteer-core" ] || [ ! -d "$source_dir/web/node_modules/@xterm/xterm" ]; then
  step "npm ci"
  (cd "$source_dir/web" && npm ci --no-audit --no-fund >"$build/npm.log" 2>&1) ||
    { cat "$build/npm.log"; exit 1; }
fi

step "building niz.html"
"$source_dir/web/build-page.sh" "$build"

# NIZ_NATIVE names a Linux program built already (the test command's).
native=${NIZ_NATIVE:-}
if [ -z "$native" ]; then
  step "building the Linux program"
  cmake -S "$source_dir" -B "$build/native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DNIZ_BENCH=OFF -DNIZ_WERROR=ON >"$build/native.log"
  cmake --build "$build/native" --target niz -j2 >>"$build/native.log"
  native=$build/native/niz
fi
# The runs start in folders of their own: the program is named absolutely.
native=$(realpath "$native")

step "number conversions, the WebAssembly build against the Linux build"
"$here/check-conversions.sh" "$build"

tests="$here/dialogues-in-engines.test.js $here/use-in-engines.test.js $here/long-runs-in-engines.test.js $here/languages-in-engines.test.js"
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -n "$chromium" ]; then
  for page_test in "$here"/niz-page.test.js "$here"/page-*.test.js; do
    [ ! -e "$page_test" ] || tests="$tests $page_test"
  done
else
  echo "web pass: the page's own tests in Chromium skipped: no chromium (Debian package chromium)"
fi

step "niz.html in Chromium, Firefox and WebKit against the Linux program"
NIZ_PAGE="$build/niz.html" NIZ_NATIVE="$native" NIZ_WEB_OUT="$build" CHROMIUM="$chromium"
export NIZ_PAGE NIZ_NATIVE NIZ_WEB_OUT CHROMIUM
# shellcheck disable=SC2086
set -- node --test --test-concurrency=1 $tests
# MiniBrowser, WebKit's, needs a display even for a test.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v WebKitWebDriver >/dev/null 2>&1; then
  if command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
    set -- xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    echo "web pass: no xvfb-run and xauth for WebKit's display (Debian packages xvfb and xauth)"
  fi
fi
# subtle: a browser process that outlives its test holds the pass's output
# open, and whoever reads it would wait for ever. The tests run in a process
# group of their own, for 40 minutes at most, and what is left of the group
# when they end is ended with them. (A command run in the background has
# Ctrl-C and Ctrl-\ ignored; the tests type them, so they are given back.)
setsid env --default-signal=INT,QUIT timeout -k 30 2400 "$@" &
group=$!
status=0
wait "$group" || status=$?
kill -9 -- "-$group" 2>/dev/null || true
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "web pass: the browser tests did not end within 40 minutes" >&2
fi
[ "$status" -eq 0 ] || exit "$status"
node -e '
  for (const [engine, f] of Object.entries(require(process.argv[1]))) {
    if (f.skipped) {
      console.log(`web pass: ${engine} skipped: ${f.skipped}`);
      continue;
    }
    const axe = f.axe ? f.axe.afterLoad.violations.length + f.axe.afterRun.violations.length : "no";
    console.log(`web pass: ${engine} (${f.version}): ${f.dialoguesCompared} dialogues (${f.runsCompared} runs) ` +
      `compared in ${f.seconds} s; opening to first prompt ${f.openedToFirstPromptMs.median} ms ` +
      `(median), ${f.openedToFirstPromptMs.max} ms (longest); axe-core: ${axe} violations`);
  }
  const more = (name) => {
    try {
      return require(`${process.argv[2]}/${name}`);
    } catch {
      return {}; // not measured in this pass
    }
  };
  for (const [engine, f] of Object.entries(more("pastes.json"))) {
    console.log(`web pass: ${engine}: a paste blocked the page ${f["1 MB"]} ms at 1 MB, ${f["10 MB"]} ms at 10 MB`);
  }
  for (const [engine, f] of Object.entries(more("long-runs-in-engines.json"))) {
    const shown = ["10^4", "10^7"].map((n) => `${n}: ${f[n].settledMB} MB settled, ${f[n].peakMB} MB peak`);
    console.log(`web pass: ${engine}'"'"'s page process at load ${f.load}: ${shown.join("; ")}; ` +
      `a page keeping ${f.keepingLines.copies} copies of 10^6 lines ${f.keepingLines.grown.settled} MB more settled`);
  }
  const slowed = more("long-runs.json").slowed20;
  if (slowed) {
    console.log(`web pass: Chromium slowed 20 times: the longest task ${slowed.longestTaskMs} ms ` +
      `(the terminal alone ${slowed.terminalAloneLongestTaskMs} ms), the program gave way after ` +
      `${slowed.longestStretchBytes} bytes at most`);
  }' "$build/timings.json" "$build"
step "done"
