#!/usr/bin/env bash
# Installation benchmark: Setup.exe carrying a multi-megabyte program, timed from the click on
# Install to the result message, beside `cp` of the same expanded files to the same drive.
#   bench/install/run.sh [BUILD_DIR] [ROUNDS]
# BUILD_DIR (default build/bench-install) is configured apart from the normal build, because the
# program payload differs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--inside-bed" ]; then
  shift
  build=$1 rounds=$2 program=$3 guide=$4 readme=$5
  drive=$WINEPREFIX/drive_c
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

  installs=() copies=()
  for round in $(seq "$rounds"); do
    rm -rf "$drive/bench" "$drive/testbed/recorder.log"
    ms=$(wine "$build/bench-measure.exe" "Z:$build/Setup.exe" 'C:\bench\install' | tr -d '\r' |
         awk '/^install_ms/ { print $2 }')
    [ -n "$ms" ] || { echo "bench: round $round: the installation failed" >&2; exit 1; }
    installs+=("$ms")

    mkdir -p "$drive/bench/copy"
    start=$(date +%s%N)
    cp "$program" "$drive/bench/copy/Orrinvale.exe"
    cp "$guide" "$drive/bench/copy/Guide.pdf"
    cp "$readme" "$drive/bench/copy/Readme.txt"
    end=$(date +%s%N)
    copies+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e6 }')")
    echo "round $round: install ${ms} ms, cp ${copies[-1]} ms"
  done
  install_ms=$(printf '%s\n' "${installs[@]}" | median)
  copy_ms=$(printf '%s\n' "${copies[@]}" | median)
  awk -v i="$install_ms" -v c="$copy_ms" 'BEGIN {
    printf "%-44s %10s\n", "median of the rounds", "ms"
    printf "%-44s %10.1f\n", "Setup.exe: click on Install to result message", i
    printf "%-44s %10.1f\n", "cp of the three expanded files", c
    printf "%-44s %10.1f\n", "ratio Setup.exe / cp", i / c
  }'
  exit 0
fi

build=$(mkdir -p "${1:-$root/build/bench-install}" && cd "${1:-$root/build/bench-install}" && pwd)
rounds=${2:-5}

# The stand-in program made multi-megabyte by a large resource: a real Windows executable.
cmake -S "$root" -B "$build" -DORRINVALE_PROGRAM= >/dev/null
cmake --build "$build" --target OrrinvaleLarge -j"$(nproc)" >/dev/null
program=$build/product/program/OrrinvaleLarge.exe
cmake -S "$root" -B "$build" -DORRINVALE_PROGRAM="$program" >/dev/null
cmake --build "$build" --target Setup recorder -j"$(nproc)" >/dev/null
i686-w64-mingw32-g++-posix -O2 -std=c++17 -static -I"$root/tests/controls" -o "$build/bench-measure.exe" "$here/measure.cpp"

guide=$(sed -n 's/^ORRINVALE_GUIDE:FILEPATH=//p' "$build/CMakeCache.txt")
readme=$(sed -n 's/^ORRINVALE_README:FILEPATH=//p' "$build/CMakeCache.txt")
setup_size=$(stat -c %s "$build/Setup.exe")
rsrc_size=$((16#$(i686-w64-mingw32-objdump -h "$build/Setup.exe" | awk '$2 == ".rsrc" { print $3 }')))
code_size=$((setup_size - rsrc_size))

echo "program payload: $program ($(stat -c %s "$program") bytes)"
echo "Setup.exe: $setup_size bytes, of which resources $rsrc_size"
printf 'Setup.exe without its resources: %d bytes (%.1f KiB; limit 40 KiB): %s\n' \
  "$code_size" "$(awk -v b=$code_size 'BEGIN { print b / 1024 }')" \
  "$([ "$code_size" -le 40960 ] && echo within || echo OVER)"

"$root/tests/bed/winebed.sh" run "$build" "$build/tests/recorder/recorder.exe" \
  bash "$here/run.sh" --inside-bed "$build" "$rounds" "$program" "$guide" "$readme"
[ "$code_size" -le 40960 ]
