#!/usr/bin/env bash
# Runs one full-disk scenario: the file FILE of the scenario's destination C:\fulldisk leads to
# /dev/full, so every write to it fails as on a full disk. Windows code cannot make that link
# itself, so it is made here, in the prefix of the test bed, and removed afterwards.
#   disk-full.sh TEST_EXE FILE SCENARIO
set -euo pipefail
test_exe=$1 file=$2 scenario=$3
: "${WINEPREFIX:?run inside the test bed (tests/bed/winebed.sh run ...)}"

destination=$WINEPREFIX/drive_c/fulldisk
rm -rf "$destination"
mkdir -p "$destination"
ln -s /dev/full "$destination/$file"
trap 'rm -rf "$destination"' EXIT
# Reading the device back gives endless zeros: an expansion that went on from a compressed
# copy it believed written would fill the real disk. Nothing here needs files of 64 MB.
ulimit -f 65536

FULL_DISK_FILE=$file wine "$test_exe" --gtest_filter="*FullDiskInstall.*/$scenario"
