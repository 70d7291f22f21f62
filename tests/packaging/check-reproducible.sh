#!/usr/bin/env bash
# Builds the same sources twice, in folders of different names and depths,
# seconds apart, under a different umask, locale and time zone, and checks
# that the builds give the same bytes: the Debian package (dpkg-buildpackage),
# and, where their tools are installed, niz.exe and the Windows ZIP, and
# niz.html. Names the first difference (diffoscope shows it when installed).
# Usage: check-reproducible.sh SOURCE_DIR SCRATCH_DIR
# Exit status 77 (skipped) without the Debian build tools.
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
scratch="$2"
for tool in dpkg-buildpackage dh git; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: dpkg-dev, debhelper, git)"
    exit 77
  fi
done
rm -rf "$scratch"
mkdir -p "$scratch"
source "$(dirname "$0")/package-checks.sh"

windows=false
command -v x86_64-w64-mingw32-g++-posix >/dev/null && windows=true
page=false
if command -v clang++-14 >/dev/null && command -v wasm-opt >/dev/null && command -v node >/dev/null &&
  command -v npm >/dev/null && [[ -f /usr/lib/wasm32-wasi/libc.a ]]; then
  page=true
fi
$windows || echo "niz.exe and the ZIP left out: no mingw-w64 (Debian: g++-mingw-w64-x86-64-posix)"
$page || echo "niz.html left out: no clang-14, wasm-opt, Node.js or WASI libraries"
second_locale=C
locale -a 2>/dev/null | grep -qx 'fr_FR.utf8' && second_locale=fr_FR.UTF-8

# prepare DIR: the sources as they stand in DIR, with the history of the
# commit they come from, so that the builds take the commit's time.
prepare() {
  git clone -q --shared --no-checkout "$source_dir" "$1"
  git -C "$1" checkout -q --detach "$(git -C "$source_dir" rev-parse HEAD)"
  copySources "$source_dir" "$1"
  if [[ -d "$source_dir/web/node_modules" ]]; then
    ln -s "$source_dir/web/node_modules" "$1/web/node_modules"
  fi
}

# build DIR: each of the three, side by side, into DIR/../made; their logs
# in DIR/../*.log. False when one failed.
build() {
  local tree="$1" beside made
  beside="$(dirname "$tree")"
  made="$beside/made"
  mkdir -p "$made"
  (cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=2" dpkg-buildpackage -us -uc -b &&
    mv "$beside"/niz_*.deb "$beside"/niz-dbgsym_*.deb "$made") >"$beside/deb.log" 2>&1 &
  local debian=$!
  local windows_build=true page_build=true
  if $windows; then
    (cmake -S "$tree" -B "$tree/build-windows" --toolchain "$tree/cmake/mingw-w64-x86_64.cmake" \
      -DBUILD_TESTING=OFF -DNIZ_BENCH=OFF &&
      cmake --build "$tree/build-windows" --target niz -j2 &&
      cpack --config "$tree/build-windows/CPackConfig.cmake" -B "$tree/build-windows/zip" &&
      cp "$tree/build-windows/niz.exe" "$tree"/build-windows/zip/niz-*.zip "$made") \
      >"$beside/windows.log" 2>&1 || windows_build=false
  fi
  if $page; then
    ("$tree/web/build-page.sh" "$tree/build-web" && cp "$tree/build-web/niz.html" "$made") \
      >"$beside/page.log" 2>&1 || page_build=false
  fi
  wait "$debian" && $windows_build && $page_build
}

first="$scratch/one/niz"
second="$scratch/two/a/longer/way/niz-sources"
prepare "$first"
prepare "$second"
# The second starts later, so that any time taken from the clock differs.
(umask 022 && export LC_ALL=C.UTF-8 TZ=UTC && build "$first") &
builds=$!
sleep 3
secondBuilt=true
(umask 077 && export LC_ALL="$second_locale" TZ=Asia/Tokyo && build "$second") || secondBuilt=false
firstBuilt=true
wait "$builds" || firstBuilt=false
for built in "$firstBuilt $first" "$secondBuilt $second"; do
  if [[ "$built" == false* ]]; then
    echo "FAIL: the build in $(dirname "${built#* }") failed:"
    tail -n 20 "$(dirname "${built#* }")"/*.log
    exit 1
  fi
done

for made in "$scratch"/one/made/*; do
  name="$(basename "$made")"
  other="$scratch/two/a/longer/way/made/$name"
  if [[ ! -f "$other" ]]; then
    fail "the second build made no $name"
  elif cmp -s "$made" "$other"; then
    echo "same bytes: $name ($(stat -c %s "$made") bytes, sha256 $(sha256sum "$made" | cut -c1-16)...)"
  else
    fail "$name differs between the builds: $(cmp "$made" "$other" 2>&1 | head -n 1)"
    if command -v diffoscope >/dev/null; then
      diffoscope --no-progress --text - "$made" "$other" 2>/dev/null | head -n 60 || true
    fi
  fi
done
exit "$failed"
