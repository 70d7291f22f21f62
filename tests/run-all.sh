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
# Every pass runs, whatever the ones before it did; each says how it went
# and how long it took, and the status is 1 when any of them failed.
#
#   bash tests/run-all.sh               the whole suite (about 15 minutes on
#                                       2 cores, after the installs)
#   bash tests/run-all.sh --quick       the plain build and its tests, but for
#                                       the two builds of everything compared
#   bash tests/run-all.sh --native      the whole suite but the browser pass
#   bash tests/run-all.sh --all-arches  the whole suite with the cross pass on
#                                       i686, armhf, s390x and aarch64, not
#                                       only on i686 and s390x (the same:
#                                       NIZ_CROSS_ARCHES=all)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
web=true
crossArches="${NIZ_CROSS_ARCHES:-}"
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  --native) web=false ;;
  --all-arches) crossArches=all ;;
  *)
    echo "usage: bash tests/run-all.sh [--quick | --native | --all-arches]" >&2
    exit 2
    ;;
esac
jobs="$(nproc)"
started=$SECONDS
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

# A pass that cannot run here says why and returns this; it is no failure.
skipped=77
results=()
failed=0
# run_pass NAME STEP: runs the function STEP up to its end or its first
# failing command, then says how the pass went and how long it took. Every
# pass runs, whatever the ones before it did.
run_pass() {
  local name="$1" lap=$SECONDS status result cpu lapCpu
  childCpu
  lapCpu=$cpu
  echo "== $name"
  # subtle: errexit holds inside the subshell only where its status is not
  # tested, so it is taken afterwards instead of by `if` or `||`.
  set +e
  (
    set -e
    "$2"
  )
  status=$?
  set -e
  case "$status" in
  0) result=passed ;;
  "$skipped") result=skipped ;;
  *)
    result="FAILED (status $status)"
    failed=1
    ;;
  esac
  childCpu
  result="$result in $((SECONDS - lap)) s ($((cpu - lapCpu)) s of processor time)"
  echo "== $name: $result"
  results+=("$name: $result")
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
install_packages() {
  bash cmake/install-debian-packages.sh "${packages[@]}"
}

quick_pass() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DNIZ_BENCH=OFF \
    -DNIZ_WERROR=ON
  cmake --build build -j"$jobs"
  ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs" -LE reproducibility
}

# The house format is that of clang-format 14; another version formats a few
# constructs differently, so the check needs that one.
format_check() {
  local formatter
  formatter="$(command -v clang-format-14 || command -v clang-format || true)"
  if [[ -z "$formatter" ]] || ! "$formatter" --version | grep -q 'version 14\.'; then
    echo "format check skipped: clang-format 14 not found (install clang-format-14)"
    return "$skipped"
  fi
  git ls-files '*.h' '*.cpp' | xargs -P "$jobs" -n 20 "$formatter" --dry-run -Werror
}

plain_pass() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DNIZ_BENCH=ON \
    -DNIZ_WERROR=ON
  cmake --build build -j"$jobs"
  ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"
}

# The sanitizers watch the program's own code; the checks of what ships
# (manual, package) ran in the plain pass.
sanitizer_pass() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNIZ_SANITIZE=ON -DNIZ_BENCH=OFF \
    -DBUILD_TESTING=ON -DNIZ_WERROR=ON
  cmake --build build-sanitize -j"$jobs"
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs" -LE packaging
}

# libFuzzer comes with clang's runtime package; without it the pass cannot link.
fuzz_pass() {
  local probe
  probe="$(mktemp -d)"
  printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
    >"$probe/probe.cpp"
  if ! command -v clang++ >/dev/null ||
    ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    rm -rf "$probe"
    echo "fuzz pass skipped: clang++ with libFuzzer not found (install clang libclang-rt-14-dev)"
    return "$skipped"
  fi
  rm -rf "$probe"
  bash bench/fuzz.sh 15
}

windows_pass() {
  bash tests/windows/run-windows-pass.sh build
}

# The program and its tests on other architectures, under qemu-user.
cross_pass() {
  # shellcheck disable=SC2086 # the architectures are words
  bash tests/cross/run-cross-pass.sh $crossArches
}

web_pass() {
  NIZ_NATIVE=build/niz bash tests/web/run-web-pass.sh build-web
}

run_pass "installing packages" install_packages
if $quick; then
  run_pass "plain build and tests" quick_pass
else
  run_pass "format check" format_check
  run_pass "plain build and tests" plain_pass
  run_pass "sanitizer build and tests" sanitizer_pass
  run_pass "fuzz smoke run" fuzz_pass
  if [[ -f tests/windows/run-windows-pass.sh ]]; then
    run_pass "Windows pass" windows_pass
  fi
  run_pass "cross pass" cross_pass
  if $web && [[ -f tests/web/run-web-pass.sh ]]; then
    run_pass "web pass" web_pass
  fi
fi

echo "== every pass:"
printf '   %s\n' "${results[@]}"
if ((failed)); then
  echo "== the test suite FAILED in $((SECONDS - started)) s"
  exit 1
fi
echo "== the test suite passed in $((SECONDS - started)) s"
