#!/usr/bin/env bash
# Runs rows of the fault table with the fixtures that Windows code cannot make itself:
#  - drive F: of the prefix is a small tmpfs of this run's own, for the full disks and the rows
#    that install to a tmpfs;
#  - links are planted on request: the test writes "NAME.request" into C:\fault-requests
#    holding "LINK TARGET" (Windows paths on drive C:), and waits for "NAME.done".
# Nothing here points at a host file or device.
#   fault-fixtures.sh TEST_EXE [test arguments...]
set -euo pipefail
test_exe=$1
shift
# Listing the rows needs none of the fixtures.
if [ "${1:-}" = --gtest_list_tests ]; then
  exec wine "$test_exe" "$@"
fi
: "${WINEPREFIX:?run inside the test bed (tools/bed/winebed.sh run ...)}"
: "${SMALL_DISK_MIB:?the size of the small disk in MiB, which the build works out from the product}"

small_disk=$WINEPREFIX/small-disk
requests=$WINEPREFIX/drive_c/fault-requests
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -f "$WINEPREFIX/dosdevices/f:"
  if mountpoint -q "$small_disk"; then umount "$small_disk"; fi
  rm -rf "$requests"
  rmdir "$small_disk" 2>/dev/null || true
}
trap cleanup EXIT

mkdir -p "$small_disk"
if ! mount -t tmpfs -o "size=${SMALL_DISK_MIB}m,mode=0755" fault-small-disk "$small_disk"; then
  echo "fault-fixtures: a small filesystem cannot be mounted here (it needs root): the full-disk rows cannot run" >&2
  exit 1
fi
ln -sfn "$small_disk" "$WINEPREFIX/dosdevices/f:"

unix_path() {
  local path=${1//\\//}
  case $path in
    [Cc]:/*) printf '%s\n' "$WINEPREFIX/drive_c/${path:3}" ;;
    *) return 1 ;;
  esac
}

mkdir -p "$requests"
serve() {
  while sleep 0.02; do
    local request
    for request in "$requests"/*.request; do
      [ -e "$request" ] || continue
      local link target
      read -r link target <"$request" || true
      link=$(unix_path "$link") && target=$(unix_path "$target") && ln -sfn "$target" "$link"
      mv "$request" "${request%.request}.done"
    done
  done
}
serve &
server_pid=$!

FAULT_FIXTURES=1 wine "$test_exe" "$@"
