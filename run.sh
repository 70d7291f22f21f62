#!/usr/bin/env bash
# Installs what the build needs (on Debian 12, the packages that are
# missing), builds niz in build/ and starts the dialogue; arguments go to
# the program.
#   bash run.sh
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/install-debian-packages.sh g++ cmake make
echo "building build/niz ..." >&2
cmake -S . -B build -DBUILD_TESTING=OFF -DNIZ_BENCH=OFF >/dev/null
cmake --build build --target niz -j"$(nproc)" >/dev/null
exec ./build/niz "$@"
