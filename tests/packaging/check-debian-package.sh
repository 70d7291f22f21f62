#!/usr/bin/env bash
# Builds the Debian package from the sources with dpkg-buildpackage (checks
# left out, as DEB_BUILD_OPTIONS=nocheck asks), and checks it: the version,
# the contact where the package, its changelog, the manual and the guide
# give it, the licence, a dynamic PIE program hardened and stripped, the
# libraries it loads declared; then runs the installed program through a
# whole dialogue of the file branch byte for byte, has man find the
# installed page, and has lintian --pedantic -I and hardening-check say
# nothing against it.
# Usage: check-debian-package.sh SOURCE_DIR SCRATCH_DIR VERSION
# Exit status 77 (skipped) without the Debian build tools.
set -euo pipefail
source_dir="$1"
scratch="$2"
version="$3"
for tool in dpkg-buildpackage dh dpkg-deb man objdump lintian hardening-check; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: dpkg-dev, debhelper, man-db, binutils, lintian, devscripts)"
    exit 77
  fi
done
rm -rf "$scratch"
mkdir -p "$scratch/root" "$scratch/run"

source "$(dirname "$0")/package-checks.sh"
copySources "$source_dir" "$scratch/build/niz"
DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" buildDebianPackage "$scratch/build/niz"
[[ ! -e "$(echo "$scratch"/build/niz/obj-*/tests)" ]] || fail "with nocheck the tests were built all the same"

[[ "$(dpkg-deb -f "$package" Package)" == niz ]] || fail "the package is not named niz"
[[ "$(dpkg-deb -f "$package" Version)" == "$version" ]] ||
  fail "the package's version $(dpkg-deb -f "$package" Version) is not the program's $version"
# Each shared library the program loads must come from a declared package.
depends="$(dpkg-deb -f "$package" Depends)"
echo "Depends: $depends"
declared="$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')"
dpkg-deb -x "$package" "$scratch/root"
niz="$scratch/root/usr/bin/niz"
[[ -x "$niz" ]] || fail "the package has no usr/bin/niz"
declare -A needs=([libc.so.6]=libc6 [libm.so.6]=libc6 [libstdc++.so.6]=libstdc++6 [libgcc_s.so.1]=libgcc-s1)
loaded="$(objdump -p "$niz" | awk '$1 == "NEEDED" {print $2}')"
[[ -n "$loaded" ]] || fail "the packaged program is not linked dynamically"
for library in $loaded; do
  wanted="${needs[$library]:-}"
  if [[ -n "$wanted" ]] && ! grep -qxF -- "$wanted" <<<"$declared"; then
    fail "the program needs $library but Depends lacks $wanted"
  fi
done
if objdump -h "$niz" | grep -qE '\.debug_|\.symtab|\.comment'; then
  fail "the packaged program is not stripped"
fi
# The hardening: PIE, stack protector, fortify, read-only relocations bound
# at start-up, stack clash protection and, on amd64, control-flow
# protection.
if ! hardening-check "$niz" >"$scratch/hardening"; then
  fail "hardening-check:"
  cat "$scratch/hardening"
fi

# One contact: the Maintainer signs the changelog, and the manual and the
# guide send reports there.
maintainer="$(dpkg-deb -f "$package" Maintainer)"
[[ "$maintainer" =~ ^[^@\<]+\ \<[^@\>]+@[a-z0-9-]+(\.[a-z0-9-]+)+\>$ ]] ||
  fail "the Maintainer field \"$maintainer\" is not a name and a mail address"
docs="$scratch/root/usr/share/doc/niz"
gzip -t "$docs/changelog.gz" 2>/dev/null || fail "the package has no changelog.gz"
[[ "$(zcat "$docs/changelog.gz" | head -n 1)" == "niz ($version) "* ]] ||
  fail "the changelog's first entry is not of version $version"
[[ "$(zcat "$docs/changelog.gz" | grep -m 1 '^ -- ')" == " -- $maintainer  "* ]] ||
  fail "the changelog's entry is not signed by the Maintainer"
tr -d '\r' <"$source_dir/doc/niz-guide.txt" | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$maintainer" ||
  fail "the guide does not send reports to $maintainer"

# The licence in the machine-readable form: its text, indented, with " ."
# for an empty line, is the LICENSE of the sources.
[[ "$(head -n 1 "$docs/copyright" 2>/dev/null)" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the package has no machine-readable copyright file"
grep -qx 'License: Expat' "$docs/copyright" || fail "the copyright file does not name the Expat (MIT) licence"
sed -n '/^License: Expat$/,$p' "$docs/copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//' \
  >"$scratch/packaged-license"
sed -n '/^Permission/,$p' "$source_dir/LICENSE" | cmp -s - "$scratch/packaged-license" ||
  fail "the licence text of the copyright file differs from LICENSE"

checkFileDialogue "$scratch/run" "$niz"

# man finds the page where the package put it, and renders it; its
# REPORTING BUGS sends faults where the package's Maintainer field does.
manuals="$scratch/root/usr/share/man"
found="$(man -M "$manuals" -w niz 2>&1)" || true
[[ "$found" == "$manuals/man1/niz.1.gz" ]] || fail "man -w niz found \"$found\", not the installed page"
MANPAGER=cat MANWIDTH=80 man -M "$manuals" niz 2>&1 | grep -q '^NAME' ||
  fail "man -M ... niz does not show the page"
MANPAGER=cat MANWIDTH=200 man -M "$manuals" niz 2>/dev/null | sed -n '/^REPORTING BUGS/,/^[A-Z]/p' |
  grep -qF -- "$maintainer" || fail "the manual's REPORTING BUGS does not name $maintainer"

# subtle: as root lintian warns on standard error that it runs as root.
if ! lintian --pedantic -I "$changes" "$package" >"$scratch/lintian" 2>"$scratch/lintian.err" ||
  [[ -s "$scratch/lintian" ]]; then
  fail "lintian --pedantic -I:"
  cat "$scratch/lintian" "$scratch/lintian.err"
else
  echo "lintian --pedantic -I: nothing to say"
fi
exit "$failed"
