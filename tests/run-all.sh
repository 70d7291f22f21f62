#!/usr/bin/env bash
# Builds and runs the whole test suite: the house format of every source
# file, a plain build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings are errors in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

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

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNIZ_SANITIZE=ON -DNIZ_BENCH=OFF \
  -DBUILD_TESTING=ON -DNIZ_WERROR=ON
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"
