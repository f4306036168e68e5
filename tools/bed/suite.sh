#!/usr/bin/env bash
# `make test` inside the test bed: every test of the build tree, then the scenarios'
# screenshots converted to PNG, whether the tests pass or not.
#   suite.sh BUILD_DIR [ctest options...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
shift

rm -rf "$build/screenshots" && mkdir -p "$build/screenshots"
# A signal to the run reaches CTest and its tests as well; what was taken so far is converted.
trap : INT TERM HUP
status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?
"$here/convert-screenshots.sh" "$build/screenshots"
exit $status
