#!/usr/bin/env bash
# The bed's person mode (`make run` with a display), in a scratch tree that shares the build
# tree's prefix: a second run is refused while the first lasts, and an interrupted run leaves
# nothing of its prefix running.
#   person-run-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
set -m
bed=$1/tools/bed/winebed.sh
scratch=$2/person-run-test
prefix=$scratch/wine/person

rm -rf "$scratch"
mkdir -p "$scratch/wine"
"$bed" golden "$2"
ln -s "$2/wine/golden" "$scratch/wine/golden"

# The processes that run in the scratch prefix.
in_prefix() {
  grep -lzx "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}
commands_in_prefix() {
  local pid
  for pid in $(in_prefix); do tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" || true; echo; done
}
fail() { echo "FAIL: $*"; exit 1; }
cleanup() {
  [ -z "${first:-}" ] || kill -TERM -- "-$first" 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A first run holds the tree; a second is refused and leaves it alone.
"$bed" person "$scratch" sleep 30 &
first=$!
until [ -d "$prefix/drive_c" ]; do sleep 0.1; done
touch "$prefix/drive_c/mark"
if message=$("$bed" person "$scratch" true 2>&1); then fail "a second run went ahead"; fi
echo "refused: $message"
[ -f "$prefix/drive_c/mark" ] || fail "the second run replaced the first one's prefix"
kill -TERM -- "-$first" 2>/dev/null
wait "$first" || true

# Interrupted while a program it started runs, the run ends it and its server.
# Started as the installer starts the program: apart from the run's own processes.
"$bed" person "$scratch" wine start notepad &
run=$!
tries=0
until [[ $(commands_in_prefix) == *notepad.exe* ]]; do
  tries=$((tries + 1))
  [ $tries -lt 300 ] || fail "notepad did not start"
  sleep 0.1
done
sleep 1
kill -INT -- "-$run"
wait "$run" || true
# Ended processes take a moment to go; left running, they stay.
tries=0
while [ -n "$(in_prefix)" ] && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
left=$(in_prefix)
[ -z "$left" ] || fail "left running: $(commands_in_prefix)"
echo "PASS"
