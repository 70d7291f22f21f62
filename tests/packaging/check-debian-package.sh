#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root, checks its
# control fields, runs the installed program through a whole dialogue of the
# file branch byte for byte, and checks that man finds the installed page.
# Usage: check-debian-package.sh CPACK BUILD_DIR SCRATCH_DIR
# Exit status 77 (skipped) without dpkg-deb or man.
set -euo pipefail
cpack="$1"
build="$2"
scratch="$3"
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

checkFileDialogue "$scratch/run" "$niz"

# man finds the page where the package put it, and renders it.
manuals="$scratch/root/usr/share/man"
found="$(man -M "$manuals" -w niz 2>&1)" || true
[[ "$found" == "$manuals/man1/niz.1"* ]] || fail "man -w niz found \"$found\", not the installed page"
MANPAGER=cat MANWIDTH=80 man -M "$manuals" niz 2>&1 | grep -q '^NAME' ||
  fail "man -M ... niz does not show the page"
exit "$failed"
