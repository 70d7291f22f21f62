#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root, checks its
# control fields, its licence and changelog and that the program is
# stripped, runs the installed program through a whole dialogue of the file
# branch byte for byte, checks that man finds the installed page, and, when
# lintian is installed, that lintian --pedantic has nothing to say.
# Usage: check-debian-package.sh CPACK BUILD_DIR SCRATCH_DIR LICENSE
# Exit status 77 (skipped) without dpkg-deb or man.
set -euo pipefail
cpack="$1"
build="$2"
scratch="$3"
license="$4"
for tool in dpkg-deb man objdump; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: dpkg, man-db, binutils)"
    exit 77
  fi
done
rm -rf "$scratch"
mkdir -p "$scratch/root" "$scratch/run"

source "$(dirname "$0")/package-checks.sh"
buildPackage DEB "$cpack" "$build" "$scratch/out"

[[ "$(dpkg-deb -f "$package" Package)" == niz ]] || fail "the package is not named niz"
# Each shared library the program loads must come from a declared package.
depends="$(dpkg-deb -f "$package" Depends)"
echo "Depends: $depends"
declared="$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')"
dpkg-deb -x "$package" "$scratch/root"
niz="$scratch/root/usr/bin/niz"
[[ -x "$niz" ]] || fail "the package has no usr/bin/niz"
declare -A needs=([libc.so.6]=libc6 [libm.so.6]=libc6 [libstdc++.so.6]=libstdc++6 [libgcc_s.so.1]=libgcc-s1)
for library in $(objdump -p "$niz" | awk '$1 == "NEEDED" {print $2}'); do
  wanted="${needs[$library]:-}"
  if [[ -n "$wanted" ]] && ! grep -qxF -- "$wanted" <<<"$declared"; then
    fail "the program needs $library but Depends lacks $wanted"
  fi
done

# A real contact, and the program without its debugging symbols.
maintainer="$(dpkg-deb -f "$package" Maintainer)"
[[ "$maintainer" =~ ^[^@\<]+\ \<[^@\>]+@[a-z0-9-]+(\.[a-z0-9-]+)+\>$ && "$maintainer" != *localhost* ]] ||
  fail "the Maintainer field \"$maintainer\" is not a name and a mail address"
if objdump -h "$niz" | grep -qE '\.debug_|\.symtab'; then
  fail "the packaged program is not stripped"
fi
# A static program depends on nothing and tells lintian why it is static.
if ! objdump -p "$niz" | grep -q NEEDED; then
  grep -qx 'niz: statically-linked-binary \[usr/bin/niz\]' \
    "$scratch/root/usr/share/lintian/overrides/niz" 2>/dev/null ||
    fail "the static program comes without its lintian override"
  [[ -z "$depends" ]] || fail "the static program depends on \"$depends\""
fi

# The licence in the machine-readable form: its text, indented, with " ."
# for an empty line, is the LICENSE of the sources.
docs="$scratch/root/usr/share/doc/niz"
[[ "$(head -n 1 "$docs/copyright" 2>/dev/null)" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the package has no machine-readable copyright file"
grep -qx 'License: Expat' "$docs/copyright" || fail "the copyright file does not name the Expat (MIT) licence"
sed -n '/^License: Expat$/,$p' "$docs/copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//' \
  >"$scratch/packaged-license"
sed -n '/^Permission/,$p' "$license" | cmp -s - "$scratch/packaged-license" ||
  fail "the licence text of the copyright file differs from LICENSE"
gzip -t "$docs/changelog.gz" 2>/dev/null || fail "the package has no changelog.gz"
[[ "$(zcat "$docs/changelog.gz" | head -n 1)" == "niz ($(dpkg-deb -f "$package" Version)) "* ]] ||
  fail "the changelog's first entry is not of the packaged version"
[[ "$(zcat "$docs/changelog.gz" | grep -m 1 '^ -- ')" == " -- $maintainer  "* ]] ||
  fail "the changelog's entry is not signed by the Maintainer"

checkFileDialogue "$scratch/run" "$niz"

# man finds the page where the package put it, and renders it; its
# REPORTING BUGS sends faults where the package's Maintainer field does.
manuals="$scratch/root/usr/share/man"
found="$(man -M "$manuals" -w niz 2>&1)" || true
[[ "$found" == "$manuals/man1/niz.1"* ]] || fail "man -w niz found \"$found\", not the installed page"
MANPAGER=cat MANWIDTH=80 man -M "$manuals" niz 2>&1 | grep -q '^NAME' ||
  fail "man -M ... niz does not show the page"
MANPAGER=cat MANWIDTH=200 man -M "$manuals" niz 2>/dev/null | sed -n '/^REPORTING BUGS/,/^[A-Z]/p' |
  grep -qF -- "$maintainer" || fail "the manual's REPORTING BUGS does not name $maintainer"
if command -v lintian >/dev/null; then
  # subtle: as root lintian warns on standard error that it runs as root.
  if ! lintian --pedantic "$package" >"$scratch/lintian" 2>"$scratch/lintian.err" ||
    [[ -s "$scratch/lintian" ]]; then
    fail "lintian --pedantic:"
    cat "$scratch/lintian" "$scratch/lintian.err"
  else
    echo "lintian --pedantic: nothing to say"
  fi
else
  echo "lintian check skipped: lintian is not installed"
fi
exit "$failed"
