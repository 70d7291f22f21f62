#!/usr/bin/env bash
# Measures niz against the true limit of each workload: bench/true-limit.cpp,
# built here as a static program with no C library, which reads the answers
# once and writes the same byte counts to the same places in 256 KiB writev
# calls; on the file branch also against the read floor, the limit that
# also reads the records asked for back. Prints per workload the median
# wall times and their ratios, the mean processor times (user + system),
# niz's system calls and its peak memory; then the instructions a record
# read back and echoed (callgrind: a read-back of 9999 records minus one of
# 1, over 9998). The last lines are "NAME ratio X", one per workload and
# program: against the read floor on the file branch, the limit elsewhere.
#
# Usage: bench/compare.sh [NIZ [ROUNDS [BEFORE...]]]
#   NIZ     the program to measure (default: build/niz of this tree)
#   ROUNDS  rounds of alternating turns (default 3)
#   BEFORE  other builds to measure in the same turns, side by side: one is
#           "before", more are "before1", "before2" and so on
# COMPARE_ONLY="tiny file-9999" limits the run to the workloads named.
# Needs a C++ compiler, hyperfine, strace, jq, GNU time (/usr/bin/time) and
# valgrind: Debian packages g++ hyperfine strace jq time valgrind, which it
# names when missing and never installs. x86-64 Linux only (the limit's
# system calls).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
niz="$(realpath "${1:-$root/build/niz}")"
rounds="${2:-3}"
others=()
for other in "${@:3}"; do
  others+=("$(realpath "$other")")
done
compiler="${CXX:-c++}"
# Installs nothing: names what is missing and the Debian packages to install.
missing=()
for tool in "$compiler" hyperfine strace jq /usr/bin/time valgrind; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "compare.sh: missing ${missing[*]}; on Debian: apt-get install g++ hyperfine strace jq time valgrind" >&2
  exit 2
fi
if [[ "$(uname -sm)" != "Linux x86_64" ]]; then
  echo "compare.sh: the limit is written for x86-64 Linux" >&2
  exit 2
fi
for program in "$niz" "${others[@]}"; do
  if [[ ! -x "$program" ]]; then
    echo "compare.sh: no program at $program; build it with the README's set-up command" >&2
    exit 2
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
limit="$work/true-limit"
"$compiler" -std=c++20 -O2 -static -nostdlib -fno-pie -no-pie -fno-exceptions -fno-rtti \
  -fno-asynchronous-unwind-tables -fno-stack-protector -fno-builtin \
  -o "$limit" "$root/bench/true-limit.cpp"

# The programs measured: label and path. Each runs from a copy in the work
# folder: a linker's output file starts slower than a copy of it (0.64 and
# 0.58 ms on tiny, alternating runs), which would weigh on whichever build
# was measured where it was linked.
programs=()
for ((index = 0; index < ${#others[@]}; ++index)); do
  label=before
  ((${#others[@]} == 1)) || label="before$((index + 1))"
  programs+=("$label|${others[index]}")
done
programs+=("niz|$niz")
for ((index = 0; index < ${#programs[@]}; ++index)); do
  label="${programs[index]%%|*}"
  cp "${programs[index]#*|}" "$work/$label"
  programs[index]="$label|$work/$label"
done

# name | answers (one per line, separated by ';') | warm-up runs and runs of
# one turn | turns per round
workloads=(
  "tiny|2;1 0;1|2|5|10"
  "screen-9999|9999;0.5 -1000;1|1|3|6"
  "file-9999|9999;0.5 -1000;2;9999;1|1|3|6"
  "screen-1e6|1000000;0.5 -1000;1|1|2|6"
  "file-1e5|99999;0.5 -1000;2;99999;1|1|2|6"
)

# Median of the "times" of all round files given, in seconds.
median() {
  jq -s "[.[].results[0].times[]] | sort | if length % 2 == 1 then .[length / 2 | floor]
         else (.[length / 2 - 1] + .[length / 2]) / 2 end" "$@"
}

# Mean user + system time over all round files given, in seconds: steadier
# than wall time on a busy machine.
cpuMean() {
  jq -s "[.[].results[0] | .user + .system] | add / length" "$@"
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
  outputBytes="$(stat -c %s expected.out)"

  # label | command: the limits first, then the programs.
  commands=("limit|'$limit' $outputBytes <answers >limit.out")
  # Every run writes fresh files: the shell's truncation of the last run's
  # output (42 MB on screen-1e6) stays out of the time measured.
  prepare="rm -f nizovi limit.out"
  for program in "${programs[@]}"; do
    prepare+=" ${program%%|*}.out"
  done
  if $fileBranch; then
    fileBytes="$(stat -c %s expected.nizovi)"
    count="$(sed -n 4p answers)"
    commands=("limit|'$limit' $outputBytes $fileBytes <answers >limit.out"
      "floor|'$limit' $outputBytes $fileBytes $((count * 82)) <answers >limit.out")
  fi
  for program in "${programs[@]}"; do
    commands+=("${program%%|*}|'${program#*|}' <answers >${program%%|*}.out")
  done

  # Turns of a few runs each, every command in turn first: a machine that
  # slows down or speeds up meanwhile weighs on all alike.
  measure() {
    hyperfine --style none --warmup "$warmup" --runs "$runs" --prepare "$prepare" \
      --export-json "$1-$3.json" "$2" >/dev/null 2>hyperfine.err ||
      { cat hyperfine.err >&2; exit 1; }
  }
  total=${#commands[@]}
  for ((turn = 0; turn < rounds * turns; ++turn)); do
    for ((step = 0; step < total; ++step)); do
      entry="${commands[$(((turn + step) % total))]}"
      measure "${entry%%|*}" "${entry#*|}" "$turn"
    done
  done
  limitMedian="$(median limit-*.json)"
  reference="$limitMedian"
  referenceName=limit
  printf '%-12s limit %10.3f ms' "$name" "$(awk -v a="$limitMedian" 'BEGIN { print a * 1000 }')"
  if $fileBranch; then
    floorMedian="$(median floor-*.json)"
    reference="$floorMedian"
    referenceName=floor
    printf '   read floor %10.3f ms' "$(awk -v a="$floorMedian" 'BEGIN { print a * 1000 }')"
  fi
  printf '   cpu: limit %.3f ms\n' "$(awk -v a="$(cpuMean limit-*.json)" 'BEGIN { print a * 1000 }')"

  for program in "${programs[@]}"; do
    label="${program%%|*}"
    path="${program#*|}"
    programMedian="$(median "$label"-*.json)"
    ratio="$(awk -v a="$programMedian" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')"
    ratios+=("$name $label/$referenceName ratio $ratio")
    awk -v name="$name" -v label="$label" -v a="$programMedian" -v l="$limitMedian" \
      -v r="$reference" -v c="$(cpuMean "$label"-*.json)" \
      'BEGIN { printf "%-12s %-7s %10.3f ms   /limit %.2f   /reference %.2f   cpu %.3f ms\n",
               name, label, a * 1000, a / l, a / r, c * 1000 }'
    rm -f nizovi
    strace -f -c -e trace=read,write,pread64,pwrite64 -o strace.txt "$path" <answers >"$label.out" || true
    rm -f nizovi
    memory="$(/usr/bin/time -f %M -o memory.txt "$path" <answers >"$label.out" || true; tail -n 1 memory.txt)"
    cmp -s "$label.out" expected.out || { echo "compare.sh: $name: $label's output differs" >&2; exit 1; }
    if $fileBranch; then
      cmp -s nizovi expected.nizovi || { echo "compare.sh: $name: $label's nizovi differs" >&2; exit 1; }
    fi
    printf '%-12s %-7s syscalls: read %s  write %s  pread64 %s  pwrite64 %s   peak memory %s KiB\n' \
      "$name" "$label" "$(calls strace.txt read)" "$(calls strace.txt write)" \
      "$(calls strace.txt pread64)" "$(calls strace.txt pwrite64)" "$memory"
  done
  cd "$work"
done

# Instructions a record read back and echoed: load-independent.
instructions() {
  rm -f nizovi
  printf '9999\n0.5 -1000\n2\n%s\n1\n' "$2" >callgrind.answers
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <callgrind.answers \
    >/dev/null 2>callgrind.err || true
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' callgrind.err
}
cd "$work"
for program in "${programs[@]}"; do
  many="$(instructions "${program#*|}" 9999)"
  one="$(instructions "${program#*|}" 1)"
  awk -v label="${program%%|*}" -v m="$many" -v o="$one" \
    'BEGIN { printf "%-7s instructions a record read back and echoed: %.0f\n", label, (m - o) / 9998 }'
done

printf '%s\n' "${ratios[@]}"
