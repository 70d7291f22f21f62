#!/usr/bin/env bash
# Builds and runs the whole test suite: the house format of every source
# file; a plain build with every test; one under AddressSanitizer and
# UndefinedBehaviorSanitizer; a short run of every fuzz target; and the
# Windows program under Wine. Warnings are errors in every build. A pass
# whose tools are missing says so and is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
started=$SECONDS
lap=$SECONDS
pass_done() {
  echo "== $1: $((SECONDS - lap)) s"
  lap=$SECONDS
}

# The house format is that of clang-format 14; another version formats a few
# constructs differently, so the check needs that one.
formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [[ -n "$formatter" ]] && "$formatter" --version | grep -q 'version 14\.'; then
  git ls-files '*.h' '*.cpp' | xargs "$formatter" --dry-run -Werror
else
  echo "format check skipped: clang-format 14 not found (install clang-format-14)"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DNIZ_BENCH=ON \
  -DNIZ_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"
pass_done "plain build and tests"

# The sanitizers watch the program's own code; the checks of what ships
# (manual, package) ran in the plain pass.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNIZ_SANITIZE=ON -DNIZ_BENCH=OFF \
  -DBUILD_TESTING=ON -DNIZ_WERROR=ON
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs" -LE packaging
pass_done "sanitizer build and tests"

# libFuzzer comes with clang's runtime package; without it the pass cannot link.
fuzz_probe="$(mktemp -d)"
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
  >"$fuzz_probe/probe.cpp"
if command -v clang++ >/dev/null &&
  clang++ -fsanitize=fuzzer "$fuzz_probe/probe.cpp" -o "$fuzz_probe/probe" 2>/dev/null; then
  rm -rf "$fuzz_probe"
  bash bench/fuzz.sh 15
  pass_done "fuzz smoke run"
else
  rm -rf "$fuzz_probe"
  echo "fuzz pass skipped: clang++ with libFuzzer not found (install clang libclang-rt-14-dev)"
fi

if [[ -f tests/windows/run-windows-pass.sh ]]; then
  bash tests/windows/run-windows-pass.sh build
  pass_done "Windows pass"
fi

echo "== whole test suite: $((SECONDS - started)) s"
