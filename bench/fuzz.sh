#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each for SECONDS seconds,
# printing per target the executions and whether anything was found.
# Exits non-zero when a target found something; its input is kept in
# build-fuzz/findings/<target>/.
#   bash bench/fuzz.sh 15
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: bench/fuzz.sh SECONDS}"
build=build-fuzz

if ! cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNIZ_FUZZ=ON -DBUILD_TESTING=OFF -DNIZ_BENCH=OFF >/dev/null ||
  ! nice -n 10 cmake --build "$build" -j2 >/dev/null; then
  echo "the fuzz targets did not build (clang++ and libclang-rt-14-dev are needed)" >&2
  exit 2
fi

found=0
while read -r name longest program seeds; do
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  # Each line of the seed list but the first is one input, in C escapes.
  count=0
  tail -n +2 "$seeds" | while IFS= read -r line; do
    count=$((count + 1))
    printf '%b' "$line" >"$corpus/seed-$count"
  done
  log="$build/$name.log"
  "$program" "$corpus" -max_total_time="$seconds" -max_len="$longest" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/" </dev/null >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ] && [ -z "$(ls -A "$findings")" ]; then
    echo "$name: ${runs:-?} executions, nothing found"
  else
    found=1
    echo "$name: ${runs:-?} executions, FOUND something (status $status): $(ls "$findings")"
    grep -m 3 -E 'broken:|ERROR|SUMMARY' "$log"
  fi
done <"$build/fuzz-targets.txt"
exit "$found"
