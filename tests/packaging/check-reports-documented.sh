#!/usr/bin/env bash
# Checks that the manual page and the Windows guide name every report the
# program can write, with its exact text next to its code. The codes and
# texts are taken from the program's message tables, so a report added there
# must be documented too.
# Usage: check-reports-documented.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
tables=("$source_dir"/errors/*.h "$source_dir"/errors/*.cpp)

# "code<TAB>text" for every F report, from the message numbers and texts.
declare -A numbers
while read -r name number; do
  numbers[$name]="$number"
done < <(grep -ohE '^ *[A-Z][A-Za-z]+ = [0-9]{3},' "${tables[@]}" | tr -d ',=' | awk '{print $1, $2}')
reports=()
while IFS=$'\t' read -r name text; do
  if [[ -z "${numbers[$name]:-}" ]]; then
    echo "FAIL: no message number found for $name"
    exit 1
  fi
  reports+=("F$((6000 + ${numbers[$name]}))"$'\t'"$text")
done < <(grep -ohE 'ErrorId::[A-Za-z]+, "[^"]+"' "${tables[@]}" |
  sed -E 's/ErrorId::([A-Za-z]+), "([^"]*)"/\1\t\2/')
# The machine conditions: R60, the digit, the text after "- ".
while IFS=$'\t' read -r digit text; do
  reports+=("R600$digit"$'\t'"$text")
done < <(grep -ohE 'StartUpError::[A-Za-z]+, [0-9], "- [^"]+"' "${tables[@]}" |
  sed -E 's/.*, ([0-9]), "- ([^"]*)"/\1\t\2/')
reports+=("M6104"$'\t'"floating-point error: overflow")

if ((${#reports[@]} < 20)); then
  echo "FAIL: only ${#reports[@]} reports found in $source_dir/errors; the tables have moved?"
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The manual as plain text: roff's minus, apostrophe and font escapes undone.
sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\f[BIRP]//g' -e 's/\\&//g' -e 's/^\.[A-Z]* //' \
  "$source_dir/man/niz.1" >"$scratch/manual"
tr -d '\r' <"$source_dir/doc/niz-guide.txt" >"$scratch/guide"

failed=0
for document in manual guide; do
  for report in "${reports[@]}"; do
    code="${report%%$'\t'*}"
    text="${report#*$'\t'}"
    # The text on the line of its code or on the next one.
    if ! grep -F -A1 -- "$code" "$scratch/$document" | grep -qF -- "$text"; then
      echo "FAIL: the $document lacks $code \"$text\""
      failed=1
    fi
  done
done
echo "checked ${#reports[@]} reports in the manual and the guide"
exit "$failed"
