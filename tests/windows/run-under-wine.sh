#!/usr/bin/env bash
# Runs one Windows test program under Wine, as CTest's emulator. Wine's own process has been
# seen to die by SIGSEGV as it ended a test program that had already passed, when dozens start
# at once at the beginning of a run: that run alone is repeated, once, and said so. A test that
# fails, or a program that crashes inside Windows (an exit status of its own), is not repeated.
wine "$@"
status=$?
if [ "$status" -eq 139 ]; then
  echo "run-under-wine: Wine itself died by SIGSEGV; running the program once more" >&2
  wine "$@"
  status=$?
fi
exit "$status"
