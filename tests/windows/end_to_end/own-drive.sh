#!/usr/bin/env bash
# Runs a test with a drive of its own: drive R: of the prefix is a fresh, empty folder inside
# the prefix, removed again afterwards. Nothing here points outside the prefix.
#   own-drive.sh TEST_EXE [test arguments...]
set -euo pipefail
test_exe=$1
shift
: "${WINEPREFIX:?run inside the test bed (tools/bed/winebed.sh run ...)}"

drive=$WINEPREFIX/own-drive
link=$WINEPREFIX/dosdevices/r:
if [ -e "$link" ] || [ -L "$link" ]; then
  echo "own-drive: drive R: is taken in this prefix" >&2
  exit 1
fi
cleanup() {
  rm -f "$link"
  rm -rf "$drive"
}
trap cleanup EXIT

rm -rf "$drive"
mkdir "$drive"
ln -s "$drive" "$link"

OWN_DRIVE=R: wine "$test_exe" "$@"
