#!/usr/bin/env bash
# Builds the Windows ZIP and checks what it holds: one folder with niz.exe,
# a Windows program, and the guide with CR LF line ends, line for line the
# guide of the sources. Given an EMULATOR (Wine), also runs the niz.exe of
# the ZIP through a whole file-branch dialogue, byte for byte.
# Usage: check-windows-zip.sh CPACK BUILD_DIR SCRATCH_DIR GUIDE [EMULATOR]
set -euo pipefail
cpack="$1"
build="$2"
scratch="$3"
guide="$4"
emulator="${5:-}"
rm -rf "$scratch"
mkdir -p "$scratch/unpacked"

source "$(dirname "$0")/package-checks.sh"
buildPackage ZIP "$cpack" "$build" "$scratch/out"
(cd "$scratch/unpacked" && cmake -E tar xf "$package")

folder="$scratch/unpacked/$(basename "$package" .zip)"
held="$(cd "$folder" && find . -type f | sort | tr '\n' ' ')"
[[ "$held" == "./niz-guide.txt ./niz.exe " ]] || fail "the ZIP holds \"$held\", not niz.exe and niz-guide.txt in one folder"
[[ "$(head -c 2 "$folder/niz.exe")" == MZ ]] || fail "niz.exe is not a Windows program"
sed 's/$/\r/' "$guide" >"$scratch/expected-guide"
cmp -s "$scratch/expected-guide" "$folder/niz-guide.txt" ||
  fail "niz-guide.txt is not the guide with CR LF line ends"
if [[ -n "$emulator" ]]; then
  mkdir -p "$scratch/run"
  checkFileDialogue "$scratch/run" "$emulator" "$folder/niz.exe"
fi
exit "$failed"
