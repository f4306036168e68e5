#!/usr/bin/env bash
# Runs one Windows test program under Wine, as CTest's emulator, inside the test bed only and
# on the desktop CTest gave the test. Wine's own process has been seen to die by SIGSEGV as
# it ended a test program that had already passed, when dozens start at once at the beginning
# of a run: that run alone is repeated, once, and said so. A test that fails, or a program
# that crashes inside Windows (an exit status of its own), is not repeated.
. "$(dirname "$0")/../../tools/bed/in-bed.sh"
enter_bed || exit
wine "$@"
status=$?
if [ "$status" -eq 139 ]; then
  echo "run-under-wine: Wine itself died by SIGSEGV; running the program once more" >&2
  wine "$@"
  status=$?
fi
exit "$status"
