#!/usr/bin/env bash
# The installer's start-up check of its own file: what it costs on a multi-megabyte Setup.exe,
# and what it catches among random single-bit flips of a real Setup.exe.
#   bench/selfcheck/run.sh [BUILD_DIR] [FLIPS] [ROUNDS]
# BUILD_DIR is the normal build (default build); FLIPS defaults to 300, ROUNDS to 50.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--inside-bed" ]; then
  shift
  build=$1 flips=$2 rounds=$3
  copies=$WINEPREFIX/drive_c/flips
  mkdir -p "$copies"
  # A copy whose code a flip broke crashes: the debugger Wine would start for it, which holds
  # the process, is one that does not exist.
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ \
    /d 'no-debugger.exe %ld %ld' /f >/dev/null 2>&1
  large=$build/tests/SetupLarge.exe
  echo "timing: $large ($(stat -c %s "$large") bytes), $rounds rounds"
  wine "$build/bench-selfcheck-timing.exe" "Z:$large" "$rounds" | tr -d '\r'
  echo
  echo "flips: $flips single-bit flips of $build/Setup.exe ($(stat -c %s "$build/Setup.exe") bytes)"
  status=0
  wine "$build/bench-selfcheck-flips.exe" "Z:$build/Setup.exe" 'C:\flips' "$flips" 11 \
    "Z:$build/Setup/payloads/Orrinvale.ex_" "Z:$build/Setup/payloads/Guide.pd_" \
    "Z:$root/Setup/resources/Banner.bmp" | tr -d '\r' || status=$?
  rm -rf "$copies"
  exit "$status"
fi

build=$(cd "${1:-$root/build}" && pwd)
flips=${2:-300}
rounds=${3:-50}
cmake --build "$build" --target Setup SetupLarge recorder -j"$(nproc)" >/dev/null
i686-w64-mingw32-g++-posix -O2 -std=c++17 -static -I"$root/Setup" -o "$build/bench-selfcheck-timing.exe" \
  "$here/timing.cpp" "$root/Setup/ImageChecksum.cpp" -limagehlp
i686-w64-mingw32-g++-posix -O2 -std=c++17 -static -mwindows -o "$build/bench-selfcheck-flips.exe" "$here/flips.cpp"

"$root/tools/bed/winebed.sh" run "$build" "$build/tools/recorder/recorder.exe" \
  bash "$here/run.sh" --inside-bed "$build" "$flips" "$rounds"
