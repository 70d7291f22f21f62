#!/usr/bin/env bash
# Folders are levels: a source file may include files of its own folder and
# of the folders below it, never one above; and doc/architecture.md names
# the levels in order and only folders and files that exist. Prints each
# break and exits 1; exits 0 when there is none.
# Usage: tests/layout/check-include-order.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"

# From the top down.
levels=(app runtime statement transfer units numbers errors platform)

rank() {
  local index
  for index in "${!levels[@]}"; do
    if [[ "${levels[$index]}" == "$1" ]]; then
      echo "$index"
      return
    fi
  done
  echo -1
}

broken=0
for level in "${levels[@]}"; do
  [[ -d "$level" ]] || continue
  own="$(rank "$level")"
  while IFS=: read -r file line included; do
    target="${included%%/*}"
    [[ "$included" == */* ]] || continue # a system header
    other="$(rank "$target")"
    if ((other < 0)); then
      echo "$file:$line: includes \"$included\", which is in no level"
      broken=1
    elif ((other < own)); then
      echo "$file:$line: includes \"$included\": $target/ is above $level/"
      broken=1
    fi
  done < <(grep -Hn '^#include "' -r "$level" --include='*.h' --include='*.cpp' |
    sed -E 's/^([^:]+):([0-9]+):#include "([^"]+)".*/\1:\2:\3/')
done
# A folder of sources that is not a level escapes the check.
for folder in */; do
  folder="${folder%/}"
  case "$folder" in
  tests | bench | cmake | doc | man | web | build* | obj-* | node_modules) continue ;;
  esac
  if [[ "$(rank "$folder")" == -1 ]] &&
    [[ -n "$(find "$folder" -name '*.h' -o -name '*.cpp' | head -n 1)" ]]; then
    echo "$folder/: holds sources but is not a level"
    broken=1
  fi
done

# The page on the architecture names the levels in their order, and every
# folder and file it names in backticks exists.
page=doc/architecture.md
if [[ -f "$page" ]]; then
  named="$(sed -n 's/^| `\([a-z]*\)\/` |.*/\1/p' "$page" | tr '\n' ' ')"
  if [[ "$named" != "${levels[*]} " ]]; then
    echo "$page: its table names the levels \"$named\", not \"${levels[*]} \""
    broken=1
  fi
  while read -r path; do
    if [[ ! -e "$path" ]]; then
      echo "$page: names $path, which does not exist"
      broken=1
    fi
  done < <(grep -o '`[a-z][a-z-]*/[A-Za-z0-9./_-]*`' "$page" | tr -d '`' | sort -u)
fi
exit "$broken"
