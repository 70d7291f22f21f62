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

source "$(dirname "$0")/build-package.sh"
buildPackage DEB "$cpack" "$build" "$scratch/out"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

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

# The file branch through pipes: 5 elements, step 0.5, start 1; records 3
# and 4 read back.
crlf=$'\r\n'
expected="unesite broj elemenata niza${crlf}d(i+1)=b+d(i) i d(0)=k${crlf}unesite b i k ${crlf}"
expected+="ako zelite ispis na ekran pritisni 1${crlf}ako zelite ispis u datoteku 'nizovi' pritisni 2"
expected+="${crlf}koliko slogova zelite ${crlf}od kog sloga zelite citanje "
expected+="${crlf}       i=    3         d=         2.5000"
expected+="${crlf}       i=    4         d=         3.0000"
expected+="${crlf}Stop - Program terminated.${crlf}"
status=0
(cd "$scratch/run" && printf '5\n0.5 1\n2\n2\n3\n' | "$niz" >stdout 2>stderr) || status=$?
[[ "$status" == 0 ]] || fail "the installed niz ended with status $status"
printf '%s' "$expected" >"$scratch/expected"
if ! cmp -s "$scratch/expected" "$scratch/run/stdout"; then
  fail "standard output differs (expected, then got):"
  od -c "$scratch/expected" | tail -5
  od -c "$scratch/run/stdout" | tail -5
fi
[[ ! -s "$scratch/run/stderr" ]] || fail "standard error: $(cat "$scratch/run/stderr")"
records=""
for element in "1.5000" "2.0000" "2.5000" "3.0000" "3.5000"; do
  records+="$(printf '        i=%5d         d=%15s%39s' $((${#records} / 82 + 1)) "$element" "")${crlf}"
done
printf '%s' "$records" >"$scratch/expected-nizovi"
cmp -s "$scratch/expected-nizovi" "$scratch/run/nizovi" || fail "nizovi differs from the 5 records expected"

# man finds the page where the package put it, and renders it.
manuals="$scratch/root/usr/share/man"
found="$(man -M "$manuals" -w niz 2>&1)" || true
[[ "$found" == "$manuals/man1/niz.1"* ]] || fail "man -w niz found \"$found\", not the installed page"
MANPAGER=cat MANWIDTH=80 man -M "$manuals" niz 2>&1 | grep -q '^NAME' ||
  fail "man -M ... niz does not show the page"
exit "$failed"
