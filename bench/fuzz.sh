#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each for SECONDS seconds,
# as many at a time as there are processors, printing per target the
# executions and whether anything was found. Exits non-zero when a target
# found something; its input is kept in build-fuzz/findings/<target>/.
# Needs clang++ with libFuzzer (Debian: clang libclang-rt-14-dev); installs
# nothing.
#   bash bench/fuzz.sh 15
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: bench/fuzz.sh SECONDS}"
build=build-fuzz
jobs="$(nproc)"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi
started=$SECONDS
mkdir -p "$build"
echo "fuzz.sh: building the fuzz targets with clang++ in $build (a few minutes the first time)"
if ! cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNIZ_FUZZ=ON -DBUILD_TESTING=OFF -DNIZ_BENCH=OFF >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  echo "fuzz.sh: the fuzz build could not be set up" >&2
  exit 2
fi
# Only the targets: the program itself is not fuzzed.
mapfile -t targets < <(awk '{ print $1 "-fuzz" }' "$build/fuzz-targets.txt")
if ! nice -n 10 cmake --build "$build" -j"$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1; then
  grep -E 'error|undefined reference' "$build/build.log" | head -20 >&2
  echo "fuzz.sh: the fuzz targets did not build (full log: $build/build.log; libFuzzer comes with" \
    "libclang-rt-14-dev)" >&2
  exit 2
fi
echo "fuzz.sh: built ${#targets[@]} targets in $((SECONDS - started)) s;" \
  "running each for $seconds s, $jobs at a time"

# fuzzOne NAME LONGEST PROGRAM SEEDS: one target's run; its verdict is the
# last line of $build/NAME.verdict, its status 1 when it found something.
fuzzOne() {
  local name="$1" longest="$2" program="$3" seeds="$4"
  local corpus="$build/corpus/$name" findings="$build/findings/$name"
  local log="$build/$name.log" verdict="$build/$name.verdict"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  # Each line of the seed list but the first is one input, in C escapes.
  local count=0 line
  while IFS= read -r line; do
    count=$((count + 1))
    printf '%b' "$line" >"$corpus/seed-$count"
  done < <(tail -n +2 "$seeds")
  "$program" "$corpus" -max_total_time="$seconds" -max_len="$longest" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/" </dev/null >"$log" 2>&1
  local status=$?
  local runs seed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  # The run's random choices follow its seed: -seed=N replays them.
  seed=$(sed -n 's/^INFO: Seed: *//p' "$log" | head -n 1)
  if [ "$status" -eq 0 ] && [ -z "$(ls -A "$findings")" ]; then
    echo "$name: ${runs:-?} executions, seed ${seed:-?}, nothing found" >"$verdict"
    return 0
  fi
  {
    echo "$name: ${runs:-?} executions, seed ${seed:-?}, FOUND something (status $status):" \
      "$(ls "$findings")"
    grep -m 3 -E 'broken:|ERROR|SUMMARY' "$log"
  } >"$verdict"
  return 1
}

found=0
running=()
names=()
while read -r name longest program seeds; do
  names+=("$name")
  fuzzOne "$name" "$longest" "$program" "$seeds" &
  running+=($!)
  if ((${#running[@]} >= jobs)); then
    wait "${running[0]}" || found=1
    running=("${running[@]:1}")
  fi
done <"$build/fuzz-targets.txt"
for pid in "${running[@]}"; do
  wait "$pid" || found=1
done
for name in "${names[@]}"; do
  cat "$build/$name.verdict"
done
exit "$found"
