#!/usr/bin/env bash
# Runs niz.exe under Wine on a pseudo-terminal, where Wine gives it a console
# of its own, as Explorer does: the run ends with the closing prompt on a
# line of its own and waits for Enter, keeping the run's exit status. Started
# by a command prompt (cmd /c) on that console, or with standard input from
# a file, the run ends at once, with no prompt.
# Usage: check-console-wait.sh WINE NIZ_EXE
# Exit status 77 (skipped) without script (util-linux).
set -uo pipefail
wine="$1"
program="$2"
if ! command -v script >/dev/null; then
  echo "skipped: script is not installed (Debian: bsdutils)"
  exit 77
fi
scratch="$(mktemp -d)"
keys=""
trap 'exec 3>&- 2>/dev/null; [[ -n "$keys" ]] && kill "$keys" 2>/dev/null; rm -rf "$scratch"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
prompt="Press Enter to close this window."

# The screen so far, without the terminal's control sequences and CRs.
screen() {
  sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b[()][0-9A-B]//g' "$scratch/screen" | tr -d '\r'
}
# waitFor TEXT: until the screen shows TEXT; false if never. The bound only
# guards against a hang: Wine starts slowly on a busy machine.
waitFor() {
  local tries
  for ((tries = 0; tries < 1200; tries++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# start COMMAND: runs it on a new pseudo-terminal in the scratch folder,
# keys typed through descriptor 3; its status is shown as "status=N".
start() {
  rm -f "$scratch/keys" "$scratch/screen" "$scratch/nizovi"
  mkfifo "$scratch/keys"
  (cd "$scratch" && exec script -qfec "$1; echo status=\$?" /dev/null <"$scratch/keys" >"$scratch/screen") &
  keys=$!
  exec 3>"$scratch/keys"
}
# answer PROMPT TEXT: once PROMPT shows, types TEXT and Enter.
answer() {
  waitFor "$1" || fail "no \"$1\" on the screen: $(screen | tail -n 3)"
  printf '%s\r' "$2" >&3
}
finish() {
  waitFor "status=" || fail "the run did not end: $(screen | tail -n 3)"
  exec 3>&-
  wait "$keys"
  keys=""
}

# From a command prompt: the window stays anyway, nothing is added.
start "$wine cmd /c $program"
answer "unesite broj elemenata niza" 2
answer "unesite b i k" "1 0"
answer "pritisni 2" 1
finish
screen | grep -qF "$prompt" && fail "a run from a command prompt waited for Enter"
screen | grep -qx "status=0" || fail "the run from a command prompt ended with $(screen | tail -n 1)"
fromPrompt="$(screen)"

# The screen branch from Explorer: the listing stays until Enter, and the
# screen is that of the run from a command prompt with one line more, the
# prompt, after the run's last.
start "$wine $program"
answer "unesite broj elemenata niza" 2
answer "unesite b i k" "1 0"
answer "pritisni 2" 1
waitFor "$prompt" || fail "no closing prompt after the run: $(screen | tail -n 3)"
sleep 1
screen | grep -q "status=" && fail "the run ended without waiting for Enter"
printf '\r' >&3
finish
[[ "$(screen | tail -n 2 | head -n 1)" == "$prompt" ]] ||
  fail "the prompt is not the last line before the status: $(screen | tail -n 3)"
[[ "$(screen | grep -vxF -- "$prompt")" == "$fromPrompt" ]] ||
  fail "the run differs from the one from a command prompt: $(diff <(echo "$fromPrompt") <(screen))"

# A report's status is kept too.
start "$wine $program"
answer "unesite broj elemenata niza" x
waitFor "$prompt" || fail "no closing prompt after a report: $(screen | tail -n 3)"
printf '\r' >&3
finish
screen | grep -qx "status=1" || fail "the report's status changed: $(screen | tail -n 1)"

# Answers from a file: nothing is read beyond them, nothing is added.
printf '2\r\n1 0\r\n1\r\n' >"$scratch/answers"
start "$wine $program <answers"
finish
screen | grep -qF "$prompt" && fail "a run with answers from a file waited for Enter"
screen | grep -qx "status=0" || fail "the run with answers from a file ended with $(screen | tail -n 1)"
exit "$failed"
