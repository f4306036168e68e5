#!/usr/bin/env bash
# `make run`: the installer for a person when there is a display; otherwise a whole
# installation driven by the tour, with a screenshot of each step. `--pictures DIR` drives
# the tour on a virtual display and keeps its screenshots in DIR/shots.
#   run-setup.sh BUILD_DIR [--pictures DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift

if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--pictures" ]; then
  echo "run: opening the wizard on $DISPLAY"
  # The prefix is made before the time the listing counts from: its own files are not the
  # installation's.
  "$here/winebed.sh" golden "$build"
  started=$(mktemp)
  trap 'rm -f "$started"' EXIT
  "$here/winebed.sh" person "$build" wine "$build/Setup.exe"
  # What the installation (and whatever the person did next) left on the machine.
  drive_c=$build/wine/person/drive_c
  echo "run: files written under $drive_c:"
  (cd "$drive_c" && find . -path ./windows -prune -o -type f -newer "$started" -print) |
    sed -e 's|^\./|  '"$drive_c"'/|' | sort
  exit 0
fi

shots=$build/run/shots
[ "${1:-}" = "--pictures" ] && shots=$(mkdir -p "$2" && cd "$2" && pwd)/shots
echo "run: driving an installation on a virtual display"
"$here/winebed.sh" run "$build" "$build/tools/recorder/recorder.exe" \
  "$here/tour.sh" "$build" "$shots" "$build/run/installed.txt"
