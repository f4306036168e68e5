#!/usr/bin/env bash
# Runs the long-path tests of the start-up check: on request, starts a program through its
# Unix path, as `wine /path/to/Setup.exe` does, which a Windows program cannot do past MAX_PATH.
# The test writes "start.request" into C:\unix-start holding the program's Windows path on C:,
# and waits for "start.done".
#   unix-start.sh TEST_EXE [test arguments...]
set -euo pipefail
test_exe=$1
shift
: "${WINEPREFIX:?run inside the test bed (tools/bed/winebed.sh run ...)}"

requests=$WINEPREFIX/drive_c/unix-start
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$requests"
}
trap cleanup EXIT

mkdir -p "$requests"
serve() {
  while sleep 0.02; do
    local request=$requests/start.request path
    [ -e "$request" ] || continue
    read -r path <"$request" || true
    path=${path//\\//}
    case $path in
      [Cc]:/*) wine "$WINEPREFIX/drive_c/${path:3}" </dev/null >/dev/null 2>&1 & ;;
    esac
    mv "$request" "$requests/start.done"
  done
}
serve &
server_pid=$!

UNIX_START=1 wine "$test_exe" "$@"
