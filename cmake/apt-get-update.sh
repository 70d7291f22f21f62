#!/usr/bin/env bash
# Fetches the package lists (apt-get update), waiting up to 10 minutes while
# another package manager (apt's daily update after boot, a second apt-get
# update) holds their lock. subtle: apt-get's DPkg::Lock::Timeout waits for
# dpkg's locks only; on the lists' lock bookworm's apt-get update fails at
# once, so the wait is a retry here.
#   bash cmake/apt-get-update.sh [sudo]
set -uo pipefail
limit=600
waited=0
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
while true; do
  "$@" apt-get -o DPkg::Lock::Timeout=$limit update -q 2>"$errors"
  status=$?
  if ((status == 0)) || ! grep -q 'Could not get lock' "$errors" || ((waited >= limit)); then
    cat "$errors" >&2
    exit "$status"
  fi
  holder="$(grep -o 'held by process .*' "$errors" | head -n 1)"
  echo "waiting for the lock of the package lists, ${holder:-held by another package manager}" \
    "($waited s of at most $limit s)"
  sleep 5
  waited=$((waited + 5))
done
