#!/usr/bin/env bats
# The bed ends and unmounts only what it started, however the run before it ended: beds of
# scratch trees that share the build tree's golden prefix and programs.
#   BED_TEST_SOURCE=SOURCE_DIR BED_TEST_BUILD=BUILD_DIR bats ownership.bats

bats_load_library bats-support
bats_load_library bats-assert

setup() {
  bed=$BED_TEST_SOURCE/tools/bed/winebed.sh
  recorder=$BED_TEST_BUILD/tools/recorder/recorder.exe
  scratch=$BED_TEST_BUILD/bed-test/$BATS_TEST_NUMBER
  rm -rf --one-file-system "$scratch"
  mkdir -p "$scratch"
  "$bed" golden "$BED_TEST_BUILD"
}

teardown() {
  rm -rf --one-file-system "$scratch"
}

# A build tree at `$1` for a bed: its own wine/ folder, the build tree's prefix and programs.
scratch_tree() {
  mkdir -p "$1/wine"
  ln -s "$BED_TEST_BUILD/wine/golden" "$1/wine/golden"
  ln -s "$BED_TEST_BUILD/tools" "$1/tools"
}

# Every process whose pid namespace is `$1` (as /proc/PID/ns/pid names it).
in_namespace() {
  local ns
  for ns in /proc/[0-9]*/ns/pid; do
    [ "$(readlink "$ns" 2>/dev/null)" = "$1" ] && echo "${ns%/ns/pid}"
  done
  return 0
}

@test "a record of an earlier run whose pids are other processes' leaves them running" {
  tree=$scratch/tree
  scratch_tree "$tree"
  # In a pid namespace of the test's own, the pids a record of the old bed names are given to
  # processes that are not the bed's: a process group, and a program called Xvfb.
  run unshare --pid --fork --mount-proc bash -c '
    set -e
    tree=$1 bed=$2 recorder=$3
    echo 2999 >/proc/sys/kernel/ns_last_pid
    setsid sleep 300 &
    group=$!
    echo 3009 >/proc/sys/kernel/ns_last_pid
    (exec -a Xvfb sleep 300) &
    xvfb=$!
    mkdir -p "$tree/wine/bed"
    echo "$group" >"$tree/wine/bed/command"
    echo "$xvfb" >"$tree/wine/bed/xvfb"
    echo 3020 >"$tree/wine/bed/bed"
    echo 3021 >"$tree/wine/bed/watchdog"
    echo "$group $xvfb" >"$tree/strangers"
    "$bed" run "$tree" "$recorder" true
    kill -0 -- "-$group" && echo "group $group alive"
    kill -0 "$xvfb" && echo "xvfb $xvfb alive"
  ' bash "$tree" "$bed" "$recorder"
  assert_success
  assert_line "group 3000 alive"
  assert_line "xvfb 3010 alive"
}

@test "a link in wine/ to a folder with a mount under it leaves that mount alone" {
  tree=$scratch/tree
  scratch_tree "$tree"
  # The test's own mount, in a mount namespace of its own, at a folder outside the tree.
  run unshare --mount --propagation private bash -c '
    set -e
    tree=$1 bed=$2 recorder=$3 elsewhere=$4
    mkdir -p "$elsewhere/mounted"
    mount -t tmpfs someone-else "$elsewhere/mounted"
    echo kept >"$elsewhere/mounted/file"
    ln -s "$elsewhere" "$tree/wine/mylink"
    ln -s / "$tree/wine/root"
    "$bed" run "$tree" "$recorder" true
    "$bed" run "$tree" "$recorder" true
    mountpoint -q "$elsewhere/mounted" && echo "still mounted"
    cat "$elsewhere/mounted/file"
  ' bash "$tree" "$bed" "$recorder" "$scratch/elsewhere"
  assert_success
  assert_line "still mounted"
  assert_line "kept"
}

@test "SIGKILL of a whole run leaves no process, mount or display, with blanks in the path" {
  tree="$scratch/a tree with blanks"
  scratch_tree "$tree"
  # The run mounts a filesystem in its prefix, as the fault rows do, and says where it is.
  setsid "$bed" run "$tree" "$recorder" bash -c '
    mkdir "$WINEPREFIX/small disk"
    mount -t tmpfs -o size=1m fixture "$WINEPREFIX/small disk"
    stat -c %d:%i /tmp/.X11-unix >"$1/display-folder"
    readlink /proc/self/ns/pid >"$1/pid-namespace.tmp"
    mv "$1/pid-namespace.tmp" "$1/pid-namespace"
    exec sleep 300
  ' bash "$tree" 3>&- &
  run_group=$!
  tries=0
  until [ -s "$tree/pid-namespace" ]; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || fail "the run did not start"
    sleep 0.1
  done
  namespace=$(cat "$tree/pid-namespace")
  [ -n "$(in_namespace "$namespace")" ] || fail "no process of the run was seen"
  # Its display's socket is in a folder of its own, not the machine's.
  [ "$(cat "$tree/display-folder")" != "$(stat -c %d:%i /tmp/.X11-unix)" ] ||
    fail "the run's display is in the machine's /tmp/.X11-unix"

  kill -KILL -- "-$run_group"
  wait "$run_group" || true
  tries=0
  while [ -n "$(in_namespace "$namespace")" ] && [ $tries -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  left=$(in_namespace "$namespace")
  [ -z "$left" ] || fail "left running: $(for p in $left; do tr '\0' ' ' <"$p/cmdline"; echo; done)"
  run grep -F "$(printf '%s' "$tree" | sed 's/ /\\040/g')" /proc/self/mountinfo
  assert_failure

  # The next run starts, mounts the same filesystem and ends.
  run "$bed" run "$tree" "$recorder" bash -c '
    mountpoint -q "$WINEPREFIX/small disk" && echo "a mount was left"
    mkdir -p "$WINEPREFIX/small disk"
    mount -t tmpfs -o size=1m fixture "$WINEPREFIX/small disk" && echo "mounted again"
  '
  assert_success
  refute_line "a mount was left"
  assert_line "mounted again"
}

@test "without the right to make namespaces the bed refuses in one line and starts nothing" {
  tree=$scratch/tree
  scratch_tree "$tree"
  # Root without CAP_SYS_ADMIN, as in a container that withholds it.
  run setpriv --bounding-set -sys_admin --inh-caps -sys_admin \
    "$bed" run "$tree" "$recorder" touch "$scratch/started"
  assert_failure 2
  assert_equal "${#lines[@]}" 1
  assert_output --partial "winebed: the bed needs namespaces of its own"
  [ ! -e "$scratch/started" ] || fail "the command ran"
  [ ! -e "$tree/wine/run" ] || fail "a prefix was made"
}

@test "ctest outside the bed refuses, and makes no ~/.wine" {
  # The build tree's own test files, read from a folder of the test's own, so that CTest's
  # log is not the running suite's.
  tests=$scratch/ctest
  mkdir "$tests"
  (cd "$BED_TEST_BUILD" && find . -path ./wine -prune -o -path ./bed-test -prune \
    -o -name CTestTestfile.cmake -exec cp --parents {} "$tests" \;)
  home=$scratch/home
  mkdir "$home"
  run env -u WINEPREFIX -u WINEBED_PID_NS -u DISPLAY HOME="$home" \
    ctest --test-dir "$tests" --output-on-failure \
    -R '^(WizardWindowTest\.NextIsTheDefaultButton|installation_drive_root)$'
  assert_failure
  assert_output --partial "Wine runs for the tests only inside the test bed"
  [ ! -e "$home/.wine" ] || fail "ctest made $home/.wine"
  run env -u WINEPREFIX -u WINEBED_PID_NS HOME="$home" \
    "$BED_TEST_SOURCE/tests/windows/run-under-wine.sh" "$BED_TEST_BUILD/tools/recorder/recorder.exe"
  assert_failure
  assert_output --partial "inside the test bed"
  [ ! -e "$home/.wine" ] || fail "run-under-wine.sh made $home/.wine"
}
