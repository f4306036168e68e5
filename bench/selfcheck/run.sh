#!/usr/bin/env bash
# The installer's start-up check of its own file: what it costs on a multi-megabyte Setup.exe,
# and what it refuses among copies of a real Setup.exe damaged in each way of the damage table.
#   bench/selfcheck/run.sh [BUILD_DIR] [COPIES] [ROUNDS] [TIMED]
# BUILD_DIR is the normal build (default build); COPIES (of each kind) defaults to 30, ROUNDS to 50;
# TIMED is the sealed installer whose check is timed (default: the installer around the large
# stand-in program, built in BUILD_DIR/bench-selfcheck), for instance the start-up benchmark's
# build/bench-startup/setup-100.exe, or 2GiB: that installer made a 2 GiB file by zeros appended.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--inside-bed" ]; then
  shift
  build=$1 copies=$2 rounds=$3 timed=$4
  folder=$WINEPREFIX/drive_c/damaged
  mkdir -p "$folder"
  # A copy whose code the damage broke crashes: the debugger Wine would start for it, which
  # holds the process, is one that does not exist.
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ \
    /d 'no-debugger.exe %ld %ld' /f >/dev/null 2>&1
  echo "timing: $timed ($(stat -c %s "$timed") bytes), $rounds rounds"
  wine "$build/bench-selfcheck-timing.exe" "Z:$timed" "$rounds" | tr -d '\r'
  echo
  echo "damage: $copies copies of each kind of $build/Setup.exe ($(stat -c %s "$build/Setup.exe") bytes), seed 11"
  status=0
  wine "$build/bench-selfcheck-damage.exe" "Z:$build/Setup.exe" 'C:\damaged' "$copies" 11 \
    "Z:$build/Setup/payloads/Orrinvale.ex_" "Z:$root/Setup/resources/Banner.bmp" "Z:$build/Setup.exe.map" |
    tr -d '\r' || status=$?
  rm -rf "$folder"
  exit "$status"
fi

build=$(cd "${1:-$root/build}" && pwd)
copies=${2:-30}
rounds=${3:-50}
cmake --build "$build" --target Setup recorder -j"$(nproc)" >/dev/null
if [ -z "${4:-}" ] || [ "${4:-}" = 2GiB ]; then
  # A multi-megabyte installer of its own: the one a release of the large stand-in would ship.
  cmake --build "$build" --target OrrinvaleLarge -j"$(nproc)" >/dev/null
  cmake -S "$root" -B "$build/bench-selfcheck" -DBUILD_TESTING=OFF \
    -DORRINVALE_PROGRAM="$build/product/program/OrrinvaleLarge.exe" >/dev/null
  cmake --build "$build/bench-selfcheck" --target Setup -j"$(nproc)" >/dev/null
fi
timed=${4:-$build/bench-selfcheck/Setup.exe}
if [ "$timed" = 2GiB ]; then
  # A file of 2 GiB: the installer with zeros appended (sparse), which the check reads whole
  # and refuses at its end.
  timed=$build/bench-selfcheck/setup-2GiB.exe
  cp "$build/bench-selfcheck/Setup.exe" "$timed"
  truncate -s 2147483648 "$timed"
fi
timed=$(realpath "$timed")
cxx="i686-w64-mingw32-g++-posix -O2 -std=c++17 -static"
# The check as Setup.exe builds it: its own source and the seal's sums.
$cxx -I"$root/Setup" -I"$root/contract" -I"$root/imageseal" -I"$root/framework" -o "$build/bench-selfcheck-timing.exe" \
  "$here/timing.cpp" "$root/Setup/ImageChecksum.cpp" "$root"/imageseal/*.cpp \
  -limagehlp
$cxx -mwindows -I"$root/tools/damage" -I"$root/contract" -I"$root/pe" -o "$build/bench-selfcheck-damage.exe" \
  "$here/damage.cpp" "$root/tools/damage/Damage.cpp" "$root/pe/PeImage.cpp"

"$root/tools/bed/winebed.sh" run "$build" "$build/tools/recorder/recorder.exe" \
  bash "$here/run.sh" --inside-bed "$build" "$copies" "$rounds" "$timed"
