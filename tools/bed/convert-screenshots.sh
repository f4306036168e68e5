#!/usr/bin/env bash
# Turns the screenshots the tests saved (BMP) into PNG files beside them. The PNGs carry no
# time of their own, so the same picture gives the same file.
set -euo pipefail
dir=$1
[ -d "$dir" ] || exit 0
shopt -s nullglob
for bmp in "$dir"/*.bmp; do
  convert "$bmp" -define png:exclude-chunks=date,time "${bmp%.bmp}.png" && rm "$bmp"
done
echo "screenshots: $dir"
