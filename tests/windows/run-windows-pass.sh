#!/usr/bin/env bash
# The Windows pass: cross-builds niz.exe and the tests with mingw-w64 into
# build-windows, runs the tests under Wine, and compares niz.exe's runs with
# the Linux program's. Skips the pass, saying so, when the cross compiler,
# Wine or the GoogleTest sources are missing.
#
# Usage: tests/windows/run-windows-pass.sh [LINUX_BUILD_DIR]
# LINUX_BUILD_DIR (default build) holds the Linux program niz; it is built
# there when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_build="${1:-build}"
windows_build=build-windows

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null || missing+=(wine)
[[ -x /usr/lib/wine/wine64 ]] || command -v wine64 >/dev/null || missing+=(wine64)
[[ -f /usr/src/googletest/CMakeLists.txt ]] || missing+=(googletest)
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Windows pass skipped: not installed: ${missing[*]}"
  exit 0
fi

started=$SECONDS
lap=$SECONDS
timing() {
  echo "windows pass: $1 took $((SECONDS - lap)) s"
  lap=$SECONDS
}

# A prefix of our own in the build folder, kept for the next pass; one
# server for all runs, ended when the pass ends.
export WINEPREFIX="$PWD/$windows_build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$windows_build"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  wineboot -i >/dev/null 2>&1
  timing "making the Wine prefix"
fi
# A server left by the set-up above or by an interrupted pass would not be
# persistent, or would refuse a second one: end it first.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wineserver -p
trap 'wineserver -k || true' EXIT
# subtle: the first program of a new server starts Wine's own services, and
# they keep whatever standard streams it had until the server ends. Started
# here without ours, they cannot hold a pipe of ctest or of the comparison
# open.
wineboot </dev/null >/dev/null 2>&1

jobs="$(nproc)"
cmake -S . -B "$windows_build" --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DNIZ_BENCH=OFF -DNIZ_WERROR=ON >/dev/null
cmake --build "$windows_build" -j"$jobs"
timing "the cross build"

ctest --test-dir "$windows_build" --output-on-failure --no-tests=error -j"$jobs"
timing "the tests under Wine"

if [[ ! -x "$linux_build/niz" ]]; then
  cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$linux_build" -j"$jobs" --target niz
fi
tests/windows/compare-with-linux.sh "$linux_build/niz" "$windows_build/niz.exe"
timing "the comparison with the Linux program"

echo "windows pass: done in $((SECONDS - started)) s"
