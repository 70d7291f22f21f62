#!/usr/bin/env bash
# Checks the command line: --help and --version alone print their text and
# exit 0 (1 when standard output cannot take it), and so does /? alone for
# the Windows program (niz.exe); any other command line starts the dialogue
# as if there were none.
# Usage: check-command-line.sh VERSION PROGRAM... (PROGRAM may be an
# emulator followed by the program)
set -uo pipefail
version="$1"
shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# run ARGUMENTS...: the program in the scratch folder with standard input
# from /dev/null; sets out, err and status.
run() {
  (cd "$scratch" && "$@" </dev/null >"$scratch/out" 2>"$scratch/err")
  status=$?
  out="$(cat "$scratch/out")"
  err="$(cat "$scratch/err")"
}

# The usage: a first line naming both options, what the program reads, where
# the manual is, lines that fit a terminal, nothing on standard error.
run "$@" --help
[[ "$status" == 0 ]] || fail "--help exited with status $status"
[[ -z "$err" ]] || fail "--help wrote to standard error: $err"
[[ "$(head -n 1 <<<"$out")" == "Usage: niz [--help | --version]" ]] ||
  fail "--help does not start with the usage line: $(head -n 1 <<<"$out")"
for wanted in "standard input" "nizovi" "man niz"; do
  grep -qF -- "$wanted" <<<"$out" || fail "--help does not mention \"$wanted\""
done
long="$(awk 'length > 79' <<<"$out")"
[[ -z "$long" ]] || fail "--help has lines of 80 characters or more: $long"
[[ "$(tail -c 1 "$scratch/out" | od -An -c | tr -d ' ')" == '\n' ]] ||
  fail "--help does not end its last line"

usage="$out"
windows=false
[[ "${!#}" == *.exe ]] && windows=true
run "$@" "/?"
if $windows; then
  [[ "$status" == 0 && "$out" == "$usage" && -z "$err" ]] ||
    fail "/? did not print the usage as --help does (status $status)"
fi

run "$@" --version
[[ "$status" == 0 ]] || fail "--version exited with status $status"
[[ "$out" == "niz $version" && -z "$err" ]] || fail "--version printed \"$out\" / \"$err\""

# A usage that cannot be written is a failure, not a silent success.
if [[ -w /dev/full ]]; then
  (cd "$scratch" && "$@" --help >/dev/full 2>/dev/null)
  status=$?
  [[ "$status" == 1 ]] || fail "--help to a full device exited with status $status"
fi

# Command lines that are not one of the options alone: the dialogue starts,
# asks for the count and meets the end of input.
others=("-h" "-help" "--HELP" "--version=1" "--help --version" "--help x" "x --help" "nizovi"
  "/? x" "x /?" "-?" "/h")
$windows || others+=("/?")
for arguments in "${others[@]}"; do
  read -ra words <<<"$arguments"
  run "$@" "${words[@]}"
  [[ "$status" == 1 && "$out" == "unesite broj elemenata niza"* && "$err" == *F6501* ]] ||
    fail "niz $arguments did not start the dialogue (status $status, output \"${out:0:40}\", error \"${err:0:60}\")"
done
[[ ! -e "$scratch/nizovi" ]] || fail "a command line made nizovi"
exit "$failed"
