# Ctrl-C (SIGINT to the release's process group) and SIGTERM at several moments of a release
# end it within seconds, leave nothing running, free the folders' locks and leave the earlier
# release as it was, with the run's log beside it.
load release-helpers

setup_file() {
  release_environment
  make_work
  export dir=$work/release
  release release "${inputs[@]}" RELEASE_DIR="$dir" || { cat "$work/err" >&3; return 1; }
}

setup() {
  release_environment
  build=$(build_folder "$dir")
}

published() { snapshot "$dir" | grep -v 'release-failed\.log'; }

# Starts a release in a session of its own (pid), and waits for a line matching $1 in its log
# and $2 seconds more. The earlier run's log goes first: its lines would match at once, and the
# signal would come before the moment named, on a busy machine before the release has begun.
#   start_release PATTERN DELAY
start_release() {
  rm -f "$build/release.log"
  # SIGINT taken as a terminal's make takes it: a background job of a shell without job
  # control would ignore it.
  (cd "$work" && exec python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execvp(sys.argv[1], sys.argv[1:])' make -s -C "$src" release "${inputs[@]}" RELEASE_DIR="$dir" >"$work/out" 2>"$work/err" 3>&-) &
  pid=$!
  local tries
  for tries in $(seq 1200); do
    grep -qE -- "$1" "$build/release.log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || fail "the release ended before \"$1\": $(cat "$work/err")"
    sleep 0.1
  done
  sleep "$2"
}

# Starts a release in a session of its own, waits for a line matching $1 in its log (and $2
# seconds more), sends signal $3 to its process group or, with "make", to make alone, and
# checks what it left. The earlier release's files are compared before and after.
#   interrupt_at PATTERN DELAY SIGNAL [group|make]
interrupt_at() {
  local pattern=$1 delay=$2 signal=$3 whom=${4:-group} before tries
  before=$(published)
  rm -f "$dir/release-failed.log"
  start_release "$pattern" "$delay"
  kill -0 "$pid" 2>/dev/null || fail "the release ended before the signal"
  if [ "$whom" = make ]; then kill "-$signal" "$pid"; else kill "-$signal" -- "-$pid"; fi
  for tries in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -KILL -- "-$pid"; fail "the release still ran 10 s after SIG$signal"; }
  local status=0
  wait "$pid" || status=$?
  [ $status -ne 0 ] || fail "an interrupted release exited 0"
  # What it started may take a moment to go after the release has ended.
  local left
  for tries in $(seq 50); do
    left=$(left_running)
    [ -n "$left" ] || break
    sleep 0.1
  done
  [ -z "$left" ] || fail "left running: $left"
  flock -n "$dir/.release-folder" true || fail "the release folder's lock is still held"
  flock -n "$build/.lock" true || fail "the build folder's lock is still held"
  [ "$(published)" = "$before" ] || fail "the earlier release changed"
  [ -f "$dir/release-failed.log" ] || fail "no log of the interrupted run beside the release"
  grep -qE -- "$pattern" "$dir/release-failed.log" || fail "the signal came before \"$pattern\""
}

@test "Ctrl-C while the installer is compiled" {
  rm -rf "$build"
  interrupt_at 'Building CXX object' 1 INT
}

@test "Ctrl-C while the Wine prefix is made" {
  rm -rf "$build/wine"
  interrupt_at 'winebed: creating the Wine prefix' 2 INT
}

@test "Ctrl-C while the new Setup.exe is installed under Wine" {
  interrupt_at 'release: installing the new Setup.exe under Wine' 1 INT
}

@test "SIGTERM to make alone while the installer is compiled" {
  rm -rf "$build"
  interrupt_at 'Building CXX object' 1 TERM make
}

@test "SIGTERM to make alone while the Wine prefix is made" {
  rm -rf "$build/wine"
  interrupt_at 'winebed: creating the Wine prefix' 2 TERM make
}

@test "a release killed outright keeps the earlier release, and the next one ends what it left" {
  rm -rf "$build"
  local before
  before=$(published)
  # While the installer's own sources are compiled, some seconds before the build ends.
  start_release 'Building CXX object Setup/' 0
  kill -KILL -- "-$pid"
  wait "$pid" || true
  # The build goes on in its own session.
  refute [ -z "$(left_running)" ]
  assert_equal "$(published)" "$before"
  run release release "${inputs[@]}" RELEASE_DIR="$dir"
  assert_success
  assert grep -qxF "release: ending what a release killed before left running in $build" "$work/out"
  assert_equal "$(left_running)" ""
}

@test "after the interrupts a release into the folder runs and publishes" {
  run release release "${inputs[@]}" RELEASE_DIR="$dir"
  assert_success
  assert [ ! -e "$dir/release-failed.log" ]
}
