#!/usr/bin/env bash
# What a test that starts Wine runs through: it refuses outside a test bed (plain ctest would
# start Wine in the caller's own ~/.wine), and takes the desktop CTest gave the test, if any,
# a display and prefix of the bed's (tools/bed/winebed.sh run, WINEBED_DESKTOPS).
#   in-bed.sh CMD...   or, sourced, the function enter_bed
enter_bed() {
  if [ -z "${WINEPREFIX:-}" ] || [ -z "${WINEBED_PID_NS:-}" ] ||
      [ "$WINEBED_PID_NS" != "$(readlink /proc/self/ns/pid)" ]; then
    echo "$(basename "$0"): Wine runs for the tests only inside the test bed; run them with" \
         "make test (a subset: make test CTEST_FLAGS='-R REGEX')" >&2
    return 2
  fi
  # Given as "id:N,slots:1": desktop 0 is the bed's first (wine/run, :0), desktop N is
  # wine/run-N on :N. Chosen once, also when a script of the test runs through here again.
  local desktop=${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}
  if [ -n "$desktop" ] && [ -z "${WINEBED_DESKTOP:-}" ]; then
    desktop=${desktop#id:}
    desktop=${desktop%%,*}
    export WINEBED_DESKTOP=$desktop DISPLAY=:$desktop
    [ "$desktop" = 0 ] || export WINEPREFIX=$WINEPREFIX-$desktop
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  enter_bed || exit
  exec "$@"
fi
