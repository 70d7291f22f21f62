#!/usr/bin/env bash
# Measures niz against the limit of each workload: a process that does
# nothing but put the same bytes where they go (cat of the run's standard
# output, and on the file branch cat of the finished "nizovi" into a new
# file). Prints per workload the median wall times and their ratio, the mean
# processor times (user + system) and theirs, niz's system calls and the
# peak memory of both; the last lines are "NAME ratio X" (wall time), one
# per workload.
#
# Usage: bench/compare.sh [NIZ [ROUNDS]]
#   NIZ     the program to measure (default: build/niz of this tree)
#   ROUNDS  rounds of alternating turns (default 3)
# COMPARE_ONLY="tiny file-9999" limits the run to the workloads named.
# Needs hyperfine, strace, jq and GNU time (/usr/bin/time): Debian packages
# hyperfine strace jq time, which it names when missing and never installs.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
niz="$(realpath "${1:-$root/build/niz}")"
rounds="${2:-3}"
# Installs nothing: names what is missing and the Debian packages to install.
missing=()
for tool in hyperfine strace jq /usr/bin/time; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "compare.sh: missing ${missing[*]}; on Debian: apt-get install hyperfine strace jq time" >&2
  exit 2
fi
if [[ ! -x "$niz" ]]; then
  echo "compare.sh: no program at $niz; build it with the README's set-up command" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name | answers (one per line, separated by ';') | warm-up runs and runs of
# one turn | turns per round
workloads=(
  "tiny|2;1 0;1|2|5|10"
  "screen-9999|9999;0.5 -1000;1|1|3|6"
  "file-9999|9999;0.5 -1000;2;9999;1|1|3|6"
  "screen-1e6|1000000;0.5 -1000;1|1|2|6"
  "file-1e5|99999;0.5 -1000;2;99999;1|1|2|6"
)

# Median of the "times" of command INDEX over all round files, in seconds.
median() {
  local index="$1"
  shift
  jq -s "[.[].results[$index].times[]] | sort | if length % 2 == 1 then .[length / 2 | floor]
         else (.[length / 2 - 1] + .[length / 2]) / 2 end" "$@"
}

# Mean user + system time of command INDEX over all round files, in seconds:
# steadier than wall time on a busy machine.
cpuMean() {
  local index="$1"
  shift
  jq -s "[.[].results[$index] | .user + .system] | add / length" "$@"
}

# Calls of one system call in a strace -c summary (0 when absent).
calls() {
  awk -v name="$2" '$NF == name { print $4; found = 1 } END { if (!found) print 0 }' "$1"
}

ratios=()
for workload in "${workloads[@]}"; do
  IFS='|' read -r name answers warmup runs turns <<<"$workload"
  if [[ -n "${COMPARE_ONLY:-}" && " $COMPARE_ONLY " != *" $name "* ]]; then
    continue
  fi
  dir="$work/$name"
  mkdir -p "$dir"
  cd "$dir"
  tr ';' '\n' <<<"$answers" >answers
  # The expected bytes, once, from niz itself.
  "$niz" <answers >expected.out || true
  fileBranch=false
  if [[ -e nizovi ]]; then
    fileBranch=true
    mv nizovi expected.nizovi
  fi

  if $fileBranch; then
    nizCommand="'$niz' <answers >niz.out"
    limitCommand="cat expected.out >limit.out && cat expected.nizovi >limit.nizovi"
    prepare="rm -f nizovi limit.nizovi"
  else
    nizCommand="'$niz' <answers >niz.out"
    limitCommand="cat expected.out >limit.out"
    prepare="true"
  fi

  # Turns of a few runs each, niz first and the limit first by turns: a
  # machine that slows down or speeds up meanwhile weighs on both alike.
  measure() {
    hyperfine --style none --warmup "$warmup" --runs "$runs" --prepare "$prepare" \
      --export-json "$1-$3.json" "$2" >/dev/null 2>hyperfine.err ||
      { cat hyperfine.err >&2; exit 1; }
  }
  for ((turn = 1; turn <= rounds * turns; ++turn)); do
    if ((turn % 2 == 1)); then
      measure niz "$nizCommand" "$turn"
      measure limit "$limitCommand" "$turn"
    else
      measure limit "$limitCommand" "$turn"
      measure niz "$nizCommand" "$turn"
    fi
  done
  nizMedian="$(median 0 niz-*.json)"
  limitMedian="$(median 0 limit-*.json)"
  nizCpu="$(cpuMean 0 niz-*.json)"
  limitCpu="$(cpuMean 0 limit-*.json)"

  rm -f nizovi
  strace -f -c -e trace=read,write,pread64,pwrite64 -o strace.txt "$niz" <answers >niz.out || true
  rm -f nizovi
  nizMemory="$(/usr/bin/time -f %M -o memory.txt "$niz" <answers >niz.out || true; tail -n 1 memory.txt)"
  cmp -s niz.out expected.out || { echo "compare.sh: $name: niz's output differs between runs" >&2; exit 1; }
  if $fileBranch; then
    cmp -s nizovi expected.nizovi || { echo "compare.sh: $name: nizovi differs between runs" >&2; exit 1; }
  fi
  /usr/bin/time -f %M -o memory.txt cat expected.out >limit.out
  limitMemory="$(tail -n 1 memory.txt)"
  if $fileBranch; then
    /usr/bin/time -f %M -o memory.txt cat expected.nizovi >limit.nizovi
    limitMemory="$(( $(tail -n 1 memory.txt) > limitMemory ? $(tail -n 1 memory.txt) : limitMemory ))"
  fi

  ratio="$(awk -v a="$nizMedian" -v b="$limitMedian" 'BEGIN { printf "%.2f", a / b }')"
  ratios+=("$name ratio $ratio")
  awk -v name="$name" -v a="$nizMedian" -v b="$limitMedian" -v r="$ratio" \
    'BEGIN { printf "%-12s niz %10.3f ms   limit %10.3f ms   niz/limit %s\n", name, a * 1000, b * 1000, r }'
  awk -v name="$name" -v a="$nizCpu" -v b="$limitCpu" \
    'BEGIN { printf "%-12s cpu: niz %10.3f ms   limit %10.3f ms   niz/limit %.2f\n", name, a * 1000, b * 1000, a / b }'
  printf '%-12s syscalls: read %s  write %s  pread64 %s  pwrite64 %s\n' "$name" \
    "$(calls strace.txt read)" "$(calls strace.txt write)" \
    "$(calls strace.txt pread64)" "$(calls strace.txt pwrite64)"
  printf '%-12s peak memory: niz %s KiB  limit %s KiB  difference %s KiB\n' "$name" \
    "$nizMemory" "$limitMemory" "$((nizMemory - limitMemory))"
  cd "$work"
done

printf '%s\n' "${ratios[@]}"
