#!/usr/bin/env bash
# Inside the bed: the tour through one installation, its screenshots in SHOTS_DIR as PNG and
# what it printed also in LISTING_FILE (naming the pictures as the PNG files they become).
#   tour.sh BUILD_DIR SHOTS_DIR LISTING_FILE
set -euo pipefail
build=$1
shots=$2
listing=$3
rm -rf "$shots"
mkdir -p "$shots" "$(dirname "$listing")"
# As Windows paths, with the one separator Windows knows.
wine "$build/tools/tour/tour.exe" "Z:${build//\//\\}\\Setup.exe" "Z:${shots//\//\\}" | tr -d '\r' |
  sed -e 's/^\(picture .*\)\.bmp$/\1.png/' | tee "$listing"
"$(dirname "$0")/convert-screenshots.sh" "$shots"
