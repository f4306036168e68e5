#!/usr/bin/env bash
# `make test` inside the test bed: every test of the build tree, then the scenarios'
# screenshots converted to PNG, whether the tests pass or not.
#   suite.sh BUILD_DIR [ctest options...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
shift

# The Windows tests name the build tree in the ANSI code page of each bed (1252, 932, 1251,
# ...): only a path in ASCII is the same in every one.
tree=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
if LC_ALL=C grep -q '[^ -~]' <<<"$tree"; then
  echo "test: the build tree $tree has characters outside ASCII in its path, which the Windows" \
       "tests cannot name under every code page: give BUILD= a folder whose path is ASCII" >&2
  exit 2
fi

rm -rf "$build/screenshots" && mkdir -p "$build/screenshots"
# A signal to the run reaches CTest and its tests as well; what was taken so far is converted.
trap : INT TERM HUP
status=0
# A -R that matches no test is a mistake, not a pass.
ctest --test-dir "$build" --output-on-failure --no-tests=error "$@" || status=$?
"$here/convert-screenshots.sh" "$build/screenshots"
exit $status
