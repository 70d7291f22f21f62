#!/usr/bin/env bash
# Checks that the manual page renders without a single warning, through
# groff with every warning on and through man as a reader would open it,
# and that its sections come in the usual order.
# Usage: check-manual.sh PAGE. Exit status 77 (skipped) without groff or man.
set -euo pipefail
# man's sandbox refuses the calls of a preloaded library (libfaketime, under
# reprotest's time variation), which then ends the page's pipeline with 127;
# this checks the page, not the sandbox.
export MAN_DISABLE_SECCOMP=1
page="$1"
for tool in groff man; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: groff-base, man-db)"
    exit 77
  fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0

check() { # name, then the command; its standard error must stay empty
  local name="$1"
  shift
  if ! "$@" >"$scratch/out" 2>"$scratch/err"; then
    echo "FAIL: $name exited with status $?"
    failed=1
  fi
  if [[ -s "$scratch/err" ]]; then
    echo "FAIL: $name warned:"
    cat "$scratch/err"
    failed=1
  fi
}

check "groff -man -ww" groff -man -t -ww -z "$page"
check "man -l" env MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=w -l "$page"
if ! grep -q '^NAME' "$scratch/out" || ! grep -q 'nizovi' "$scratch/out"; then
  echo "FAIL: man -l rendered no page:"
  head -20 "$scratch/out"
  failed=1
fi
# The sections a reader of manual pages looks for, in the usual order.
sections="$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr '\n' ',')"
usual="NAME,SYNOPSIS,DESCRIPTION,OPTIONS,ANSWERS,EXIT STATUS,FILES,DIAGNOSTICS,EXAMPLES,SEE ALSO,"
usual+="REPORTING BUGS,"
if [[ "$sections" != "$usual"* ]]; then
  echo "FAIL: the sections are $sections"
  echo "      not in the usual order $usual"
  failed=1
fi
if command -v mandoc >/dev/null; then
  check "mandoc -Tlint" mandoc -Tlint -Wwarning "$page"
fi
exit "$failed"
