#!/usr/bin/env bash
# Runs the Linux program and the Windows program (under Wine) on the same
# dialogues, each once through pipes and once with files for standard input
# and output, and compares them byte for byte: standard output, standard
# error, exit status, and every file left in the working directory
# ("nizovi" above all).
#
# Usage: tests/windows/compare-with-linux.sh LINUX_NIZ WINDOWS_NIZ
# Wine is taken from $WINE (default wine); WINEPREFIX, WINEDEBUG and
# WINEDLLOVERRIDES are passed on as set. Start a persistent Wine server and
# its services first, as run-windows-pass.sh does: a service started by a
# run below would keep that run's pipes open.
#
# Left to the Linux tests: the terminal (Wine's console on a pseudo-terminal
# is not the Windows console), resource limits (Wine has no counterpart of
# setrlimit for one program) and unprivileged users.
set -uo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 LINUX_NIZ WINDOWS_NIZ" >&2
  exit 2
fi
linux_niz="$(realpath "$1")"
windows_niz="$(realpath "$2")"
wine="${WINE:-wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

scratch="$(mktemp -d)"
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

# name | what the working directory holds first | standard input (printf %b)
dialogues=(
  "screen two elements|empty|2\n1 0\n1\n"
  "screen choice 0|empty|3\n1.5 -2\n0\n"
  "screen choice 3|empty|3\n1.5 -2\n3\n"
  "screen choice -2|empty|3\n1.5 -2\n-2\n"
  "screen choice 65538|empty|3\n1.5 -2\n65538\n"
  "screen count 0|empty|0\n1 0\n1\n"
  "screen count -3|empty|-3\n1 0\n1\n"
  "screen ten thousand elements|empty|10000\n1 0\n1\n"
  "screen asterisks|empty|1\n0 1e10\n1\n"
  "screen CR LF answers|empty|2\r\n1 0\r\n1\r\n"
  "screen answers without line ends between values|empty|2 7\n1,\n0\n1\n"
  "file two elements, nothing read back|empty|2\n1 0\n2\n0\n1\n"
  "file -.5000|empty|1\n-1 0.5\n2\n0\n1\n"
  "file three records|empty|3\n0.25 -1\n2\n0\n1\n"
  "file asterisks for 1e10|empty|1\n0 1e10\n2\n0\n1\n"
  "file asterisks for -1e9|empty|1\n0 -1e9\n2\n0\n1\n"
  "file widest negative value|empty|1\n0 -999999999.99994\n2\n0\n1\n"
  "file count 0|empty|0\n1 0\n2\n0\n1\n"
  "file count -3|empty|-3\n1 0\n2\n0\n1\n"
  "read back records 3 and 4|empty|5\n1.5 -2\n2\n2\n3\n"
  "read back all five|empty|5\n1.5 -2\n2\n5\n1\n"
  "read back past the end|empty|5\n1.5 -2\n2\n5\n4\n"
  "read back beyond the last record|empty|5\n1.5 -2\n2\n1\n6\n"
  "read back from an empty file|empty|0\n1.5 -2\n2\n1\n1\n"
  "read back record 0|empty|5\n1.5 -2\n2\n1\n0\n"
  "read back record -1|empty|5\n1.5 -2\n2\n3\n-1\n"
  "read back count 0|empty|5\n1.5 -2\n2\n0\n2\n"
  "read back count -4|empty|5\n1.5 -2\n2\n-4\n2\n"
  "read back the largest record number|empty|5\n1.5 -2\n2\n2\n2147483647\n"
  "read back asterisks|empty|1\n0 1e10\n2\n1\n1\n"
  "existing file|file|2\n1 0\n2\n1\n1\n"
  "existing empty file|empty-file|2\n1 0\n2\n1\n1\n"
  "existing directory|directory|2\n1 0\n2\n1\n1\n"
  "existing link to nothing|dangling-link|2\n1 0\n2\n1\n1\n"
  "existing link to a file|link-to-file|2\n1 0\n2\n1\n1\n"
  "second file run keeps the first run's records|first-run|3\n5 5\n2\n3\n1\n"
  "folder that refuses the create|refusing-folder|2\n1 0\n2\n1\n1\n"
  "invalid integer|empty|abc\n"
  "invalid integer before a value|empty|abc 5\n"
  "no input at all|empty|"
  "answer without a line end|empty|5"
  "integer overflow|empty|2147483648\n"
  "multiple radix specifiers|empty|16#1#2\n"
  "illegal radix|empty|37#1\n"
  "repeat count missing|empty|*5\n"
  "multiple repeat fields|empty|2*3*4\n"
  "quoted number|empty|'5'\n"
  "real overflow on input|empty|2\n1e309 0\n"
  "invalid real|empty|2\n1.2.3 0\n"
  "real indefinite|empty|2\n.. 0\n"
  "input ends before the choice|empty|2\n1 0\n"
  "real answer for the choice|empty|2\n1 0\n1.5\n"
  "Ctrl-Z line ends the input|empty|2\n1 0\n\x1a\r\n"
  "Ctrl-Z after a value ends the input|empty|2\n12\x1a\r\n"
  "trailing Ctrl-Z is dropped|empty|2\n1 0\n1\x1a\n"
  "sum overflows at once|empty|0\n1.0E308 1.0E308\n1\n"
  "sum overflows later|empty|5\n1.0E308 0\n1\n"
)

# Lays out what the working directory $1 holds before the run; $2 is the
# program, for a setup that runs it.
prepare() {
  local directory="$1" setup="$2" program="$3"
  case "$setup" in
  empty | refusing-folder) ;;
  file) printf 'keep me\r\n' >"$directory/nizovi" ;;
  empty-file) : >"$directory/nizovi" ;;
  directory) mkdir "$directory/nizovi" ;;
  dangling-link) ln -s target "$directory/nizovi" ;;
  link-to-file)
    printf 'target\n' >"$directory/target"
    ln -s target "$directory/nizovi"
    ;;
  first-run) (cd "$directory" && printf '2\n1 0\n2\n0\n1\n' | $program >/dev/null 2>&1) ;;
  *)
    echo "unknown setup $setup" >&2
    return 1
    ;;
  esac
}

# Runs `program` (a command line, word-split) in directory $1 with standard
# input from file $2; mode pipes or files. Leaves out, err and status in $4.
run() {
  local directory="$1" input="$2" mode="$3" results="$4"
  shift 4
  (
    cd "$directory" || exit 1
    if [[ "$mode" == pipes ]]; then
      mkfifo "$results/err-pipe"
      cat "$results/err-pipe" >"$results/err" &
      local reader=$!
      cat "$input" | timeout 60 "$@" 2>"$results/err-pipe" | cat >"$results/out"
      echo "${PIPESTATUS[1]}" >"$results/status"
      wait "$reader"
      rm "$results/err-pipe"
    else
      timeout 60 "$@" <"$input" >"$results/out" 2>"$results/err"
      echo "$?" >"$results/status"
    fi
  )
}

passed=0
failed=0
case_number=0
for dialogue in "${dialogues[@]}"; do
  IFS='|' read -r name setup input <<<"$dialogue"
  case_number=$((case_number + 1))
  if [[ "$setup" == refusing-folder && ! -d /sys ]]; then
    echo "skip: $name (no /sys here, the folder that refuses every create)"
    continue
  fi
  for mode in pipes files; do
    # Per side: out, err, status, and work, the working directory.
    case_dir="$scratch/$case_number-$mode"
    mkdir -p "$case_dir/linux/work" "$case_dir/windows/work"
    printf '%b' "$input" >"$case_dir/input"
    for side in linux windows; do
      if [[ $side == linux ]]; then
        program=("$linux_niz")
      else
        program=("$wine" "$windows_niz")
      fi
      work="$case_dir/$side/work"
      [[ "$setup" == refusing-folder ]] && work=/sys
      prepare "$work" "$setup" "${program[*]}"
      run "$work" "$case_dir/input" "$mode" "$case_dir/$side" "${program[@]}"
      if [[ "$setup" == refusing-folder ]]; then
        ls -d /sys/nizovi >"$case_dir/$side/left-in-sys" 2>&1
      fi
    done
    if diff -r --no-dereference "$case_dir/linux" "$case_dir/windows" >/dev/null; then
      passed=$((passed + 1))
      continue
    fi
    failed=$((failed + 1))
    echo "FAIL: $name ($mode)"
    diff -rq --no-dereference "$case_dir/linux" "$case_dir/windows" | sed "s|$case_dir/||g; s/^/  /"
    for part in out err status; do
      if ! cmp -s "$case_dir/linux/$part" "$case_dir/windows/$part"; then
        echo "  --- $part: Linux, then Windows"
        od -c "$case_dir/linux/$part" | head -20 | sed 's/^/  linux   /'
        od -c "$case_dir/windows/$part" | head -20 | sed 's/^/  windows /'
      fi
    done
  done
done

echo "compare-with-linux: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
