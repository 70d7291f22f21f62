#!/usr/bin/env bash
# Standard output a regular file that already holds bytes, written at its
# offset and appended to: the bytes are exactly a pipe's, after what was
# there; with strace, every write but the first prompt's and the last ends
# on a multiple of 256 KiB of the file's offsets (skipped without strace).
# Usage: check-output-grid.sh NIZ [EMULATOR...]
#   EMULATOR  what runs NIZ where it is built for another machine (qemu-user,
#             which makes the program's writes as its own)
set -euo pipefail
niz=("${@:2}" "$(realpath "$1")")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '20000\n0.5 -1000\n1\n' >answers
"${niz[@]}" <answers | cat >expected
head -c 1000 /dev/zero >before
tracer=()
if command -v strace >/dev/null; then
  tracer=(strace -o trace -e trace=write)
fi
for way in offset append; do
  rm -f out trace
  if [[ $way == offset ]]; then
    # The shell's one open: niz starts where head stopped.
    { cat before; "${tracer[@]}" "${niz[@]}" <answers; } >out
  else
    cp before out
    "${tracer[@]}" "${niz[@]}" <answers >>out
  fi
  cat before expected | cmp - out || { echo "$way: the bytes differ from a pipe's" >&2; exit 1; }
  if ((${#tracer[@]} > 0)); then
    offGrid="$(awk '/^write\(1,/ { end += $NF; if (end % 262144 != 0) n++ }
                    END { print n + 0 }' end=1000 trace)"
    writes="$(grep -c '^write(1,' trace)"
    if [[ $offGrid != 2 || $writes -lt 4 ]]; then
      echo "$way: $offGrid of $writes writes end off the grid (expected 2: the prompt, the last)" >&2
      exit 1
    fi
  fi
done
if ((${#tracer[@]} == 0)); then
  echo "check-output-grid.sh: no strace, the bytes checked but not the write offsets" >&2
  exit 77
fi
