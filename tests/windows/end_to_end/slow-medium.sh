#!/usr/bin/env bash
# Runs a test with a slow medium of its own: drive S: of the prefix is a read-only view of the
# folder C:\slow-medium through slow-medium (FUSE), whose reads come at SLOW_MEDIUM_RATE bytes a
# second (default 1,000,000), as from a network share or a USB stick. The view and the folder are
# removed afterwards; nothing here points outside the prefix. Mounting needs /dev/fuse.
#   slow-medium.sh TEST_EXE [test arguments...]
set -euo pipefail
test_exe=$1
shift
: "${WINEPREFIX:?run inside the test bed (tools/bed/winebed.sh run ...)}"
: "${SLOW_MEDIUM_TOOL:?the slow-medium tool of the build}"

source=$WINEPREFIX/drive_c/slow-medium
view=$WINEPREFIX/slow-medium
link=$WINEPREFIX/dosdevices/s:
if [ -e "$link" ] || [ -L "$link" ]; then
  echo "slow-medium: drive S: is taken in this prefix" >&2
  exit 1
fi
cleanup() {
  rm -f "$link"
  if mountpoint -q "$view"; then fusermount3 -u "$view" 2>/dev/null || umount -l "$view"; fi
  rmdir "$view" 2>/dev/null || true
  rm -rf "$source"
}
trap cleanup EXIT

mkdir -p "$source" "$view"
if ! "$SLOW_MEDIUM_TOOL" "$source" "$view" "${SLOW_MEDIUM_RATE:-1000000}"; then
  echo "slow-medium: the slow medium cannot be mounted here (it needs /dev/fuse)" >&2
  exit 1
fi
ln -s "$view" "$link"

SLOW_MEDIUM=S: wine "$test_exe" "$@"
