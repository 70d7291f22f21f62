#!/usr/bin/env bash
# Builds and runs the whole test suite: the house format of every source
# file; a plain build with every test; one under AddressSanitizer and
# UndefinedBehaviorSanitizer; a short run of every fuzz target; the Windows
# program under Wine; the program and its tests built for other
# architectures, under qemu-user; and the program built for the browser. Warnings are
# errors in every build. First installs the Debian 12 packages that are
# missing (as root, or through sudo); a pass whose tools are still missing
# says so and is skipped.
#
#   bash tests/run-all.sh          the whole suite (about 13 minutes on
#                                  2 cores, after the installs, and the
#                                  cross pass's 6)
#   bash tests/run-all.sh --quick  the plain build and its tests, but for the
#                                  two builds of everything compared
#   bash tests/run-all.sh --all-arches  the whole suite with the cross
#                                  pass on i686, armhf, s390x and aarch64,
#                                  not only on i686 and s390x (the same:
#                                  NIZ_CROSS_ARCHES=all)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
crossArches="${NIZ_CROSS_ARCHES:-}"
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  --all-arches) crossArches=all ;;
  *)
    echo "usage: bash tests/run-all.sh [--quick | --all-arches]" >&2
    exit 2
    ;;
esac
jobs="$(nproc)"
started=$SECONDS
lap=$SECONDS
lapCpu=0
timesFile="$(mktemp)"
trap 'rm -f "$timesFile"' EXIT
# Sets cpu to the processor time of the children so far, in whole seconds
# (user + system). subtle: `times` runs in this shell, not in a pipe or
# $(...), whose new process would have no children yet.
childCpu() {
  times >"$timesFile"
  cpu="$(tail -n 1 "$timesFile" | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/)
    printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }')"
}
pass_done() {
  local cpu
  childCpu
  echo "== $1: $((SECONDS - lap)) s ($((cpu - lapCpu)) s of processor time)"
  lap=$SECONDS
  lapCpu=$cpu
}

# The Debian 12 (bookworm) packages of each pass.
packages=(g++ cmake make libgtest-dev groff-base man-db dpkg-dev file binutils lintian build-essential debhelper devscripts git)
if ! $quick; then
  packages+=(libbenchmark-dev clang-format-14 clang libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix wine wine64 googletest
    chromium firefox-esr webkit2gtk-driver xvfb xauth locales
    clang-14 lld-14 llvm-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
    libclang-rt-14-dev-wasm32 binaryen
    g++-i686-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu g++-aarch64-linux-gnu
    qemu-user-static)
  # subtle: a Node.js from elsewhere (NodeSource's, say) brings its own npm and
  # conflicts with Debian's; Debian's are installed only where there is none.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
bash cmake/install-debian-packages.sh "${packages[@]}"
pass_done "installing packages"

if $quick; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DNIZ_BENCH=OFF \
    -DNIZ_WERROR=ON
  cmake --build build -j"$jobs"
  ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs" -LE reproducibility
  pass_done "plain build and tests"
  echo "== quick subset: $((SECONDS - started)) s"
  exit 0
fi

# The house format is that of clang-format 14; another version formats a few
# constructs differently, so the check needs that one.
formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [[ -n "$formatter" ]] && "$formatter" --version | grep -q 'version 14\.'; then
  git ls-files '*.h' '*.cpp' | xargs -P "$jobs" -n 20 "$formatter" --dry-run -Werror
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

# The program and its tests on other architectures, under qemu-user.
# shellcheck disable=SC2086 # the architectures are words
bash tests/cross/run-cross-pass.sh $crossArches
pass_done "cross pass"

if [[ -f tests/web/run-web-pass.sh ]]; then
  NIZ_NATIVE=build/niz bash tests/web/run-web-pass.sh build-web
  pass_done "web pass"
fi

echo "== whole test suite: $((SECONDS - started)) s"
