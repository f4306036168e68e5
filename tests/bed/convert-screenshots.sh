#!/usr/bin/env bash
# Turns the screenshots the tests saved (BMP) into PNG files beside them.
set -euo pipefail
dir=$1
[ -d "$dir" ] || exit 0
shopt -s nullglob
for bmp in "$dir"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
done
echo "screenshots: $dir"
