#!/usr/bin/env bats
# The bed's person mode (`make run` with a display), in a scratch tree that shares the build
# tree's prefix: a second run is refused while the first lasts, and an interrupted run leaves
# nothing of its prefix running.
#   BED_TEST_SOURCE=SOURCE_DIR BED_TEST_BUILD=BUILD_DIR bats person-run.bats

bats_require_minimum_version 1.5.0
bats_load_library bats-support
bats_load_library bats-assert

setup_file() {
  export bed=$BED_TEST_SOURCE/tools/bed/winebed.sh
  export scratch=$BED_TEST_BUILD/person-run-test
  export prefix=$scratch/wine/person
  rm -rf "$scratch"
  mkdir -p "$scratch/wine"
  "$bed" golden "$BED_TEST_BUILD"
  ln -s "$BED_TEST_BUILD/wine/golden" "$scratch/wine/golden"
}

teardown_file() {
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}

# Each run in a process group of its own, as a terminal starts it.
setup() {
  set -m
  run_pid=
}

teardown() {
  [ -z "$run_pid" ] || kill -TERM -- "-$run_pid" 2>/dev/null || true
  [ -z "$run_pid" ] || wait "$run_pid" 2>/dev/null || true
}

# The processes that run in the scratch prefix.
in_prefix() {
  grep -lzx "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}
commands_in_prefix() {
  local pid
  for pid in $(in_prefix); do tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" || true; echo; done
}

@test "a second run of the tree is refused while the first lasts, and leaves its prefix alone" {
  "$bed" person "$scratch" sleep 30 3>&- &
  run_pid=$!
  local tries=0
  until [ -d "$prefix/drive_c" ]; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || fail "the first run made no prefix"
    sleep 0.1
  done
  touch "$prefix/drive_c/mark"
  run "$bed" person "$scratch" true
  assert_failure
  assert_output "winebed: a make run of $scratch is still going: close what it opened first"
  assert [ -f "$prefix/drive_c/mark" ]
}

@test "an interrupted run ends the program it started, apart from its own processes, and its server" {
  # Started as the installer starts the program: apart from the run's own processes.
  "$bed" person "$scratch" wine start notepad 3>&- &
  run_pid=$!
  local tries=0
  until [[ $(commands_in_prefix) == *notepad.exe* ]]; do
    tries=$((tries + 1))
    [ $tries -lt 300 ] || fail "notepad did not start"
    sleep 0.1
  done
  sleep 1
  kill -INT -- "-$run_pid"
  wait "$run_pid" || true
  run_pid=
  # Ended processes take a moment to go; left running, they stay.
  tries=0
  while [ -n "$(in_prefix)" ] && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
  [ -z "$(in_prefix)" ] || fail "left running: $(commands_in_prefix)"
}
