#!/bin/sh
# Builds niz.html, the program in one self-contained web page:
#   web/build-page.sh [build folder]     (default web/build)
# Needs clang-14 with the WASI C and C++ libraries, wasm-opt (binaryen),
# Node.js and npm.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${1:-$here/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)

cmake -S "$source_dir" -B "$build/wasm" --toolchain "$source_dir/cmake/wasm32-wasi.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DNIZ_WERROR=ON >"$build/cmake.log"
cmake --build "$build/wasm" --target niz -j2 >>"$build/cmake.log"

# The read of standard input waits for a typed line, and a write to the
# screen waits while the terminal is behind: asyncify lets the loader
# unwind the module's stack there and rewind it when the run goes on.
# The C library carries debug sections of its own.
wasm-opt "$build/wasm/niz.wasm" --strip-debug --strip-producers \
  --asyncify --pass-arg=asyncify-imports@niz.read_input,niz.write -Oz -o "$build/niz.wasm"

if [ ! -d "$here/node_modules/@xterm/xterm" ]; then
  (cd "$here" && npm ci --no-audit --no-fund >"$build/npm.log")
fi
# The page shows the version the build gives the program.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/wasm/CMakeCache.txt")
node "$here/build-page.js" "$build/niz.wasm" "$build/niz.html" "$version"
