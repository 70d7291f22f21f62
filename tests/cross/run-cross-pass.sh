#!/usr/bin/env bash
# The cross pass: builds niz and its unit and end-to-end tests for other
# Debian architectures with Debian's cross g++ (cmake/linux-<arch>.cmake),
# and runs them under qemu-user into build-cross-<arch>. An architecture
# whose cross compiler, qemu or the GoogleTest sources are missing is
# skipped, saying so. Prints the wall and processor time of each.
#
# Usage: tests/cross/run-cross-pass.sh [ARCH...]
#   ARCH  i686, armhf, s390x or aarch64; "all" for the four. The default,
#         i686 (32-bit) and s390x (big-endian, unsigned char), keeps the
#         whole test command within its time.
set -euo pipefail
cd "$(dirname "$0")/../.."

arches=("$@")
if [[ ${#arches[@]} -eq 0 ]]; then
  arches=(i686 s390x)
elif [[ "${arches[*]}" == all ]]; then
  arches=(i686 armhf s390x aarch64)
fi
jobs="$(nproc)"

# The value of `setting` in the toolchain file of `arch`.
toolchainSetting() {
  sed -n "s/^set($2 \(.*\))$/\1/p" "cmake/linux-$1.cmake"
}

# Whether this machine runs the programs of `triplet` itself (i686 on an
# x86-64 kernel with 32-bit support): then they run natively, as on the
# target, and not under qemu-user, whose 32-bit x86 signal frames are not
# aligned as the kernel's are.
runsHere() {
  local probe
  probe="$(mktemp -d)"
  printf 'int main(void) { return 0; }\n' >"$probe/probe.c"
  "$1-gcc" -static "$probe/probe.c" -o "$probe/probe" 2>/dev/null && "$probe/probe" 2>/dev/null
  local status=$?
  rm -rf "$probe"
  return "$status"
}

# Builds and tests one architecture, run by `runner` (its qemu, or
# "natively").
buildAndTest() {
  local build="build-cross-$1"
  local native=OFF
  [[ $2 == natively ]] && native=ON
  # Optimised as the package is (-O2, across files), but without debug
  # information, which costs a third of the build; not -O3, at which GCC 12
  # warns falsely (-Wrestrict) about the tests' string inserts.
  cmake -S . -B "$build" --toolchain "cmake/linux-$1.cmake" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DBUILD_TESTING=ON -DNIZ_BENCH=OFF -DNIZ_WERROR=ON \
    -DNIZ_CROSS_RUNS_HERE="$native" >/dev/null
  cmake --build "$build" -j"$jobs"
  # The packages and their reproducibility are the host's: the plain pass
  # builds them.
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" -LE package-build
  # Each test program is one ctest test here; name what skipped inside.
  local skipped
  skipped="$(grep -h '^\[  SKIPPED \] [A-Za-z]' "$build/Testing/Temporary/LastTest.log" |
    sed 's/^\[  SKIPPED \] //; s/ (.*//' | sort -u | paste -sd ' ' || true)"
  echo "cross pass $1: run $2; skipped: ${skipped:-none}"
}

for arch in "${arches[@]}"; do
  if [[ ! -f "cmake/linux-$arch.cmake" ]]; then
    echo "cross pass: no toolchain cmake/linux-$arch.cmake" >&2
    exit 2
  fi
  triplet="$(toolchainSetting "$arch" NIZ_CROSS_TRIPLET)"
  qemu="$(toolchainSetting "$arch" NIZ_QEMU)"
  missing=()
  command -v "$triplet-g++" >/dev/null || missing+=("g++-$triplet")
  runner="under $qemu"
  if command -v "$triplet-gcc" >/dev/null && runsHere "$triplet"; then
    runner=natively
  elif ! command -v "$qemu" >/dev/null; then
    missing+=(qemu-user-static)
  fi
  [[ -f /usr/src/googletest/CMakeLists.txt ]] || missing+=(googletest)
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "cross pass $arch skipped: not installed: ${missing[*]}"
    continue
  fi
  TIMEFORMAT="cross pass $arch: %0R s (%0U s user and %0S s system processor time)"
  time buildAndTest "$arch" "$runner"
done
