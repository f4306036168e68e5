#!/usr/bin/env bash
# Installation benchmark, side by side in one run under the same Wine: Setup.exe carrying the
# large stand-in program against NSIS installers (zlib and lzma) built here from the same three
# files, with the same four shortcuts, a license page and a directory page, each timed from the
# click on Install to the message box that ends it; the floor: CopyFileA of the same files and the
# same four shortcuts saved, and `cp` of the files alone beside it. Then the expansion alone: Setup.exe's own expansion code against the platform's LZCopy
# on the same program payload. Rounds are interleaved; medians and spread are printed.
#   bench/install/run.sh [BUILD_DIR] [ROUNDS]
# BUILD_DIR (default build/bench-install) is configured apart from the normal build, because
# the program payload differs. ROUNDS defaults to 11.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# Prints "label median min max" for each file of numbers (one a line) in $1, named by file.
summarise() {
  local file
  for file in "$1"/*; do
    sort -n "$file" | awk -v label="$(basename "$file")" '{ v[NR] = $1 } END {
      median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s %.2f %.2f %.2f %d\n", label, median, v[1], v[NR], NR }'
  done
}

if [ "${1:-}" = "--inside-bed" ]; then
  build=$2 rounds=$3 program=$4 guide=$5 readme=$6
  drive=$WINEPREFIX/drive_c
  results=$build/bench-results
  rm -rf "$results" && mkdir -p "$results/install" "$results/expand"
  win() { winepath -w "$1"; }
  measure=$(win "$build/bench-measure.exe")

  run_one() {  # contender: one installation or copy into C:\bench\<contender>
    local ms start end
    rm -rf "$drive/bench" "$drive/testbed/recorder.log"
    mkdir "$drive/bench"
    case $1 in
      setup) ms=$(wine "$measure" setup "$(win "$build/Setup.exe")" 'C:\bench\setup') || true ;;
      nsis-zlib | nsis-lzma) ms=$(wine "$measure" nsis "$(win "$build/$1.exe")" 'C:\bench\nsis') || true ;;
      copyfilea) ms=$(wine "$measure" copy 'C:\bench\copy' "$(win "$program")" "$(win "$guide")" \
                        "$(win "$readme")") || true ;;
      cp)
        start=$(date +%s%N)
        mkdir -p "$drive/bench/copy"
        cp "$program" "$drive/bench/copy/Orrinvale.exe"
        cp "$guide" "$drive/bench/copy/Guide.pdf"
        cp "$readme" "$drive/bench/copy/Readme.txt"
        end=$(date +%s%N)
        ms="ms $(awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e6 }')" ;;
    esac
    ms=$(printf '%s\n' "$ms" | tr -d '\r' | awk '/^ms / { print $2 }')
    [ -n "$ms" ] || { echo "bench: $1 failed" >&2; exit 1; }
    echo "$ms" >>"$results/install/$1"
    printf ' %s %s' "$1" "$ms"
  }

  contenders=(setup nsis-zlib nsis-lzma cp copyfilea)
  for round in $(seq "$rounds"); do
    printf 'round %d:' "$round"
    # Each round starts one further along the list, so that no one always goes first.
    for i in "${!contenders[@]}"; do
      run_one "${contenders[$(((i + round) % ${#contenders[@]}))]}"
    done
    echo
  done

  mkdir -p "$drive/bench-expand"
  wine "$(win "$build/bench-expand.exe")" "$(win "$build/Setup/payloads/Orrinvale.ex_")" 'C:\bench-expand' "$rounds" |
    tr -d '\r' | while read -r label ms; do echo "$ms" >>"$results/expand/$label"; done

  echo
  summarise "$results/install" | awk '
    { median[$1] = $2; line[$1] = $0 }
    END {
      printf "%-44s %9s %9s %9s %8s\n", "click on Install to the closing message box", "median ms", "min", "max", "/ NSIS zlib"
      n = split("setup nsis-zlib nsis-lzma cp copyfilea", order, " ")
      names["setup"] = "Setup.exe"; names["nsis-zlib"] = "NSIS, zlib"; names["nsis-lzma"] = "NSIS, lzma"
      names["cp"] = "cp of the three files (no shortcuts)"; names["copyfilea"] = "floor: CopyFileA, four shortcuts"
      for (i = 1; i <= n; i++) {
        split(line[order[i]], f, " ")
        printf "%-44s %9.1f %9.1f %9.1f %8.2fx\n", names[order[i]], f[2], f[3], f[4], f[2] / median["nsis-zlib"]
      }
    }'
  # The same ratio within each round: the rounds' load on the machine cancels out.
  mkdir -p "$results/ratio"
  paste -d' ' "$results/install/setup" "$results/install/nsis-zlib" | awk '{ print $1 / $2 }' >"$results/ratio/round"
  summarise "$results/ratio" | awk '{
    printf "%-44s %8.2fx %8.2fx %8.2fx\n", "Setup.exe / NSIS zlib within each round", $2, $3, $4 }'
  echo
  summarise "$results/expand" | awk '
    { median[$1] = $2; line[$1] = $0 }
    END {
      printf "%-44s %9s %9s %9s\n", "expansion of the program payload", "median ms", "min", "max"
      split(line["setup_ms"], s, " "); split(line["lzcopy_ms"], l, " ")
      printf "%-44s %9.2f %9.2f %9.2f\n", "Setup.exe'"'"'s expansion code", s[2], s[3], s[4]
      printf "%-44s %9.2f %9.2f %9.2f\n", "the platform'"'"'s LZCopy", l[2], l[3], l[4]
      printf "%-44s %9.2fx\n", "LZCopy / Setup.exe (medians)", l[2] / s[2]
    }'
  exit 0
fi

build=$(mkdir -p "${1:-$root/build/bench-install}" && cd "${1:-$root/build/bench-install}" && pwd)
rounds=${2:-11}

# The large stand-in program is built first; the package is then configured around it.
cmake -S "$root" -B "$build" -DORRINVALE_PROGRAM= >/dev/null
cmake --build "$build" --target OrrinvaleLarge -j"$(nproc)" >/dev/null
program=$build/product/program/OrrinvaleLarge.exe
cmake -S "$root" -B "$build" -DORRINVALE_PROGRAM="$program" >/dev/null
cmake --build "$build" --target Setup recorder -j"$(nproc)" >/dev/null
guide=$(sed -n 's/^ORRINVALE_GUIDE:FILEPATH=//p' "$build/CMakeCache.txt")
readme=$(sed -n 's/^ORRINVALE_README:FILEPATH=//p' "$build/CMakeCache.txt")

cxx="i686-w64-mingw32-g++-posix -O2 -std=c++17 -static"
$cxx -I"$root/tools/controls" -I"$root/contract" -o "$build/bench-measure.exe" "$here/measure.cpp" -lole32 -luuid
# The expansion code as Setup.exe links it: the installer build's own libraries.
$cxx -I"$root/Setup" -I"$root/contract" -o "$build/bench-expand.exe" "$here/expand.cpp" \
  "$build/Setup/libsetup_szdd_expansion.a" "$build/szdd-codec/expander/libszdd_expander.a" -llz32
# The peers: NSIS installers of the same files.
for compressor in zlib lzma; do
  "$root/bench/nsis-peer.sh" "$build" "$program" $compressor "$build/nsis-$compressor.exe"
done

setup_size=$(stat -c %s "$build/Setup.exe")
rsrc_size=$((16#$(i686-w64-mingw32-objdump -h "$build/Setup.exe" | awk '$2 == ".rsrc" { print $3 }')))
code_size=$((setup_size - rsrc_size))
echo "program payload: OrrinvaleLarge.exe, $(stat -c %s "$program") bytes," \
  "packed to $(stat -c %s "$build/Setup/payloads/Orrinvale.ex_")"
echo "Setup.exe: $setup_size bytes, of which resources $rsrc_size;" \
  "NSIS zlib: $(stat -c %s "$build/nsis-zlib.exe"), NSIS lzma: $(stat -c %s "$build/nsis-lzma.exe")"
printf 'Setup.exe without its resources: %d bytes (%.1f KiB; limit 45 KiB): %s\n' \
  "$code_size" "$(awk -v b=$code_size 'BEGIN { print b / 1024 }')" \
  "$([ "$code_size" -le 46080 ] && echo within || echo OVER)"

"$root/tools/bed/winebed.sh" run "$build" "$build/tools/recorder/recorder.exe" \
  bash "$here/run.sh" --inside-bed "$build" "$rounds" "$program" "$guide" "$readme"
[ "$code_size" -le 46080 ]
