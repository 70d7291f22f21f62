#!/usr/bin/env bash
# Builds the Windows ZIP and checks what it holds: one folder with niz.exe,
# a stripped Windows program, and the guide and the licence with CR LF line
# ends, line for line those of the sources; and that the guide names the
# folder the ZIP unpacks to. Given an EMULATOR (Wine), also runs the niz.exe
# of the ZIP through a whole file-branch dialogue, byte for byte, and the
# guide's cd command from a prompt on another drive.
# Usage: check-windows-zip.sh CPACK BUILD_DIR SCRATCH_DIR GUIDE LICENSE [EMULATOR]
set -euo pipefail
cpack="$1"
build="$2"
scratch="$3"
guide="$4"
license="$5"
emulator="${6:-}"
rm -rf "$scratch"
mkdir -p "$scratch/unpacked"

source "$(dirname "$0")/package-checks.sh"
buildPackage ZIP "$cpack" "$build" "$scratch/out"
(cd "$scratch/unpacked" && cmake -E tar xf "$package")

unpacksTo="$(basename "$package" .zip)"
folder="$scratch/unpacked/$unpacksTo"
held="$(cd "$folder" && find . -type f | sort | tr '\n' ' ')"
[[ "$held" == "./LICENSE.txt ./niz-guide.txt ./niz.exe " ]] ||
  fail "the ZIP holds \"$held\", not niz.exe, niz-guide.txt and LICENSE.txt in one folder"
[[ "$(head -c 2 "$folder/niz.exe")" == MZ ]] || fail "niz.exe is not a Windows program"
objdump="$(command -v x86_64-w64-mingw32-objdump || command -v objdump || true)"
if [[ -n "$objdump" ]] && "$objdump" -h "$folder/niz.exe" | grep -q '\.debug_'; then
  fail "niz.exe is not stripped"
fi
for text in "$guide" "$license"; do
  name="$(basename "$text" .txt).txt"
  sed 's/$/\r/' "$text" >"$scratch/expected-$name"
  cmp -s "$scratch/expected-$name" "$folder/$name" ||
    fail "$name is not $(basename "$text") with CR LF line ends"
done
grep -qF "$unpacksTo\\niz.exe" "$guide" ||
  fail "the guide does not start the program from $unpacksTo\\niz.exe, where the ZIP puts it"
if [[ -n "$emulator" ]]; then
  mkdir -p "$scratch/run"
  checkFileDialogue "$scratch/run" "$emulator" "$folder/niz.exe"
  # The guide's cd works from a prompt on another drive: Wine starts on Z:,
  # the Documents folder is on C:.
  goTo="$(grep -m 1 '^    cd ' "$guide" | sed 's/^ *//')"
  arrived="$(cd "$scratch/run" && "$emulator" cmd /c "$goTo && cd" </dev/null 2>/dev/null | tr -d '\r')"
  [[ "$arrived" == C:\\*\\Documents ]] ||
    fail "the guide's \"$goTo\" from drive Z: ends in \"$arrived\", not in Documents on C:"
fi
exit "$failed"
