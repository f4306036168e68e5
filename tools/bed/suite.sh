#!/usr/bin/env bash
# `make test` inside the test bed: every test of the build tree, each test of the desktop on a
# desktop of the bed's own, then the scenarios' screenshots converted to PNG, whether the tests
# pass or not. CTEST_FLAGS, further options, is split into words as the shell would split it
# (quotes group, a backslash escapes) and nothing else: a '|', '$' or '*' in it is CTest's.
#   suite.sh BUILD_DIR [ctest options...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
shift

# The Windows tests name the build tree in the ANSI code page of each bed (1252, 932, 1251,
# ...): only a path in ASCII is the same in every one. Drive Z: shows a Unix name that holds
# a character Windows names cannot hold under another name, which the tests cannot find.
tree=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
if LC_ALL=C grep -q '[^ -~]' <<<"$tree"; then
  echo "test: the build tree $tree has characters outside ASCII in its path, which the Windows" \
       "tests cannot name under every code page: give BUILD= a folder whose path is ASCII" >&2
  exit 2
fi
if LC_ALL=C grep -q '[*?<>|:\\]' <<<"$tree"; then
  echo "test: the build tree $tree has one of * ? < > | : \\ in its path, which no Windows name" \
       "holds: give BUILD= a folder without them" >&2
  exit 2
fi

flags=()
if [ -n "${CTEST_FLAGS:-}" ]; then
  mapfile -d '' flags < <(xargs printf '%s\0' <<<"$CTEST_FLAGS") || exit 2
  # xargs said what it could not split.
  wait $! || exit 2
fi

# The desktops the bed made, each one a test's at a time.
desktops_file=$(cd "$build" && pwd)/wine/desktops.json
# The option that hands CTest a file of resources, by the name its own help gives it.
desktops_option=$(ctest --help | grep -o -- '--resource-[a-z]*-file') || {
  echo "suite: this CTest takes no file of resources (CMake 3.16 or later does)" >&2
  exit 2
}
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": ['
  for ((desktop = 0; desktop < ${WINEBED_DESKTOPS:-1}; desktop++)); do
    [ "$desktop" -eq 0 ] || printf ', '
    printf '{"id": "%d", "slots": 1}' "$desktop"
  done
  printf ']}]}\n'
} >"$desktops_file"

rm -rf "$build/screenshots" && mkdir -p "$build/screenshots"
# A signal to the run reaches CTest and its tests as well; what was taken so far is converted.
trap : INT TERM HUP
status=0
# A -R that matches no test is a mistake, not a pass.
ctest --test-dir "$build" --output-on-failure --no-tests=error "$desktops_option" "$desktops_file" \
  "$@" "${flags[@]}" || status=$?
"$here/convert-screenshots.sh" "$build/screenshots"
exit $status
