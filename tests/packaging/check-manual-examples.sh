#!/usr/bin/env bash
# Checks that the terminal sessions of the manual's EXAMPLES are the
# README's sessions, which the README test runs: the same screens, but for
# the path of the command and the blanks at the ends of lines, which a page
# does not show.
# Usage: check-manual-examples.sh PAGE README. Exit status 77 (skipped)
# without man.
set -euo pipefail
# man's sandbox refuses the calls of a preloaded library (libfaketime, under
# reprotest's time variation), which then ends the page's pipeline with 127;
# this checks the page, not the sandbox.
export MAN_DISABLE_SECCOMP=1
page="$1"
readme="$2"
if ! command -v man >/dev/null; then
  echo "skipped: man is not installed (Debian: man-db)"
  exit 77
fi

# The screens from "$ niz" up to the next shell prompt, one "--" after each.
manual="$(MANWIDTH=200 LC_ALL=C man -l "$page" 2>/dev/null | col -bx |
  awk '/^EXAMPLES/ { examples = 1 }
       examples && /^       \$ niz$/ { inside = 1; next }
       inside && /^       \$/ { inside = 0; print "--"; next }
       inside { sub(/^       /, ""); sub(/ +$/, ""); print }')"
shown="$(awk '/^```console$/ { inside = 1; getline; next }
              inside && /^```$/ { inside = 0; next }
              inside && /^\$$/ { print "--"; next }
              inside { sub(/ +$/, ""); print }' "$readme")"

if [[ -z "$shown" || "$manual" != "$shown" ]]; then
  echo "FAIL: the manual's sessions differ from the README's:"
  diff <(echo "$shown") <(echo "$manual") || true
  exit 1
fi
echo "the manual shows the README's $(grep -c -- '^--$' <<<"$shown") sessions"
