#!/usr/bin/env bash
# `make run`: the installer for a person when there is a display; otherwise a whole
# installation driven by the tour, with a screenshot of each step.
#   run-setup.sh BUILD_DIR [--pictures DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
shift

if [ -z "${WINEBED_VIRTUAL_DISPLAY:-}" ] && [ "${1:-}" != "--pictures" ]; then
  echo "run: opening the wizard on $DISPLAY"
  wine "$build/Setup.exe"
  exit 0
fi

out=$build/run
[ "${1:-}" = "--pictures" ] && out=$(mkdir -p "$2" && cd "$2" && pwd)
echo "run: no display to show the wizard on; driving an installation on a virtual one"
rm -rf "$out/shots"
mkdir -p "$out/shots"
wine "$build/tests/tour/tour.exe" "Z:$build/Setup.exe" "Z:$out/shots" | tr -d '\r' | tee "$out/installed.txt"
"$(dirname "$0")/convert-screenshots.sh" "$out/shots"
