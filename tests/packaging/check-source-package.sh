#!/usr/bin/env bash
# Builds the source package from a copy of the sources in which the README's
# builds and runs have left their folders and files (the plain, sanitizer,
# fuzz, cross, Windows with its Wine prefix, page and package builds, the
# page's node modules, a nizovi), and from a clean copy; checks that its
# tarball holds the files git holds, is the clean copy's byte for byte, and
# that lintian --pedantic -I says nothing against the .dsc.
# Usage: check-source-package.sh SOURCE_DIR SCRATCH_DIR
# Exit status 77 (skipped) without the Debian build tools or outside a git
# checkout.
set -euo pipefail
source_dir="$1"
scratch="$2"
for tool in dpkg-buildpackage dh lintian git; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: dpkg-dev, debhelper, lintian, git)"
    exit 77
  fi
done
if ! git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
  echo "skipped: $source_dir is not a git checkout, so there is no list of its files to compare with"
  exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch/clean" "$scratch/built"
source "$(dirname "$0")/package-checks.sh"
copySources "$source_dir" "$scratch/clean/niz"
copySources "$source_dir" "$scratch/built/niz"

# What the builds leave, by the names they give it.
tree="$scratch/built/niz"
leftovers=(
  build/CMakeCache.txt build/niz build/tests/e2e-tests
  build-sanitize/niz build-fuzz/fuzz/decimal-form-fuzz
  build-cross-s390x/niz build-cross-i686/tests/numbers-tests
  build-windows/niz.exe build-windows/niz-1.0.0-win64.zip
  build-windows/wine-prefix/system.reg build-windows/wine-prefix/drive_c/windows/system32/kernel32.dll
  build-web/niz.html build-web/wasm/niz.wasm
  web/node_modules/@xterm/xterm/package.json web/node_modules/.package-lock.json
  obj-x86_64-linux-gnu/CMakeCache.txt obj-x86_64-linux-gnu/niz
  nizovi build/nizovi
)
for file in "${leftovers[@]}"; do
  mkdir -p "$(dirname "$tree/$file")"
  echo "left by a build" >"$tree/$file"
done

for copy in clean built; do
  if ! (cd "$scratch/$copy/niz" && dpkg-buildpackage -us -uc -S) >"$scratch/$copy.log" 2>&1; then
    echo "FAIL: dpkg-buildpackage -S could not build the source package of the $copy copy:"
    tail -n 40 "$scratch/$copy.log"
    exit 1
  fi
done
tarball="$(echo "$scratch"/built/niz_*.tar.*)"
[[ -f "$tarball" ]] || fail "no source tarball in $scratch/built: $(ls "$scratch/built")"

# The files of the tarball, without its top folder, against those git holds
# but the .gitignore files, which dpkg-source leaves out with the other
# version control files.
tar -tf "$tarball" | sed -e 's|^[^/]*/||' -e '/\/$/d' -e '/^$/d' | sort >"$scratch/tarball-files"
(cd "$source_dir" && git ls-files -co --exclude-standard | grep -v -e '^web/node_modules/' |
  grep -v -e '\(^\|/\)\.gitignore$') | sort >"$scratch/git-files"
if ! cmp -s "$scratch/git-files" "$scratch/tarball-files"; then
  fail "the source tarball's files differ from git's (< git only, > tarball only):"
  diff "$scratch/git-files" "$scratch/tarball-files" | grep '^[<>]' | head -n 40
fi
cmp -s "$tarball" "$(echo "$scratch"/clean/niz_*.tar.*)" ||
  fail "the source tarball of the built tree differs from the clean copy's"
echo "source tarball: $(wc -l <"$scratch/tarball-files") files, $(stat -c %s "$tarball") bytes"

# subtle: as root lintian warns on standard error that it runs as root.
dsc="$(echo "$scratch"/built/niz_*.dsc)"
if ! lintian --pedantic -I "$dsc" >"$scratch/lintian" 2>"$scratch/lintian.err" ||
  [[ -s "$scratch/lintian" ]]; then
  fail "lintian --pedantic -I on the .dsc:"
  cat "$scratch/lintian" "$scratch/lintian.err"
else
  echo "lintian --pedantic -I on the .dsc: nothing to say"
fi
exit "$failed"
