#!/bin/sh
# Builds the conversion check natively and as a WASI module, runs both (the
# module under Node) on the same values and counts the values whose results
# differ; any difference fails.
#   tests/web/check-conversions.sh BUILD_FOLDER [count]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$1
count=${2:-1000000}
mkdir -p "$build/conversions"
out=$build/conversions

# The real conversions of the layer, and the check around them.
sources="$here/conversion-check.cpp $source_dir/numbers/convert-real.cpp $source_dir/numbers/decimal-form.cpp"
flags="-std=c++20 -O2 -I$source_dir -Wall -Wextra -Werror"
# shellcheck disable=SC2086
c++ $flags $sources -o "$out/check-native" &
native_build=$!
# shellcheck disable=SC2086
clang++-14 --target=wasm32-wasi -fno-exceptions $flags $sources "$source_dir/platform/real-chars-wasi.cpp" \
  -o "$out/check.wasm"
wait "$native_build"

# The module takes five times as long as the Linux build: two halves of it
# beside the Linux run keep both cores busy.
half=$((count / 2))
"$out/check-native" "$count" >"$out/native.txt" &
native=$!
node --no-warnings "$here/run-wasi.js" "$out/check.wasm" "$half" 0 >"$out/wasm-1.txt" &
first_half=$!
node --no-warnings "$here/run-wasi.js" "$out/check.wasm" $((count - half)) "$half" >"$out/wasm-2.txt"
wait "$first_half"
wait "$native"
cat "$out/wasm-1.txt" "$out/wasm-2.txt" >"$out/wasm.txt"

lines=$(wc -l <"$out/native.txt")
differing=$(paste -d' ' "$out/native.txt" "$out/wasm.txt" | awk '$2 != $4 { n++ } END { print n + 0 }')
echo "conversions compared on $lines values (each a double written out and read back, in turn any finite double, a short decimal, a power of two or one from 2^-60 to 2^60, and the three texts on and beside the midpoint above another): $differing differ"
if [ "$lines" -ne "$count" ] || [ "$(wc -l <"$out/wasm.txt")" -ne "$count" ]; then
  echo "the check printed too few lines"
  exit 1
fi
if [ "$differing" -ne 0 ]; then
  first=$(paste -d' ' "$out/native.txt" "$out/wasm.txt" | awk '$2 != $4 { print $1; exit }')
  echo "first differing value $first:"
  echo " native: $("$out/check-native" -v "$first")"
  echo " wasm:   $(node --no-warnings "$here/run-wasi.js" "$out/check.wasm" -v "$first")"
  exit 1
fi
