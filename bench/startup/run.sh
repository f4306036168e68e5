#!/usr/bin/env bash
# Start-up benchmark, side by side in one run under the same Wine: Setup.exe against the same
# installer built without its start-up check, NSIS zlib and lzma installers of the same payload,
# and the floor, a minimal DialogBoxParam program, for products of about 1, 100 and 500 MB. Each
# is started and timed from its process's creation to its first page painted, and its private
# memory read while that page is open: warm (from the page cache), then from a slow medium, a
# throttled FUSE view of the files (tools/slowmedium, 10 MB/s by default) that the run mounts,
# each round under new names so that every read comes from the medium. Rounds are interleaved,
# each starting one further along the list; medians and spread are printed, and the size of
# Setup.exe's stub (the file less its resources), which must stay at or under 46,080 bytes.
#   bench/startup/run.sh [BUILD_ROOT] [ROUNDS] [SLOW_ROUNDS]
# BUILD_ROOT (default build/bench-startup) holds one build tree per size; ROUNDS (warm) defaults
# to 11, SLOW_ROUNDS to 3 (0: the warm rows alone). SIZES (default "1 100 500") and SLOW_RATE (bytes a second, default
# 10000000) may be set in the environment.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
read -r -a sizes <<<"${SIZES:-1 100 500}"
rate=${SLOW_RATE:-10000000}

# Median, minimum and maximum of a file of numbers, with DIGITS decimals (default 1).
stats() { sort -n "$1" | awk -v d="${2:-1}" '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; f = "%." d "f %." d "f %." d "f"; printf f, m, v[1], v[NR] }'; }

# Runs ROUNDS rounds of every contender from FOLDER, into RESULTS/NAME.ms and .kib: NAME.exe, or,
# with a SOURCE folder that FOLDER is a view of, NAME-rROUND.exe linked there anew each round.
rounds_of() {
  local folder=$1 rounds=$2 results=$3 fresh=$4 round i name exe line ms kib
  rm -rf "$results" && mkdir -p "$results"
  for round in $(seq "$rounds"); do
    printf 'round %d:' "$round"
    for i in "${!contenders[@]}"; do
      name=${contenders[$(((i + round) % ${#contenders[@]}))]}
      exe=$folder/$name.exe
      if [ -n "$fresh" ]; then
        exe=$folder/$name-r$round.exe
        ln -f "$work/$name.exe" "$fresh/$name-r$round.exe"
      fi
      line=$(wine "$work/measure.exe" "$(winepath -w "$exe")" | tr -d '\r')
      ms=$(awk '{ print $2 }' <<<"$line") kib=$(awk '{ print $4 }' <<<"$line")
      [ -n "$ms" ] || { echo "bench: $name showed no page" >&2; exit 1; }
      echo "$ms" >>"$results/$name.ms"
      echo "$kib" >>"$results/$name.kib"
      printf ' %s %s' "$name" "$ms"
    done
    echo
  done
}

report() {
  local results=$1 title=$2 mb name m lo hi k khi nm base
  printf '%-30s %10s %9s %9s %10s %11s %12s\n' "$title" "median ms" "min" "max" "/ no check" "/ NSIS zlib" "private MiB"
  for name in floor; do
    read -r m lo hi <<<"$(stats "$results/$name.ms")"
    read -r k _ khi <<<"$(stats "$results/$name.kib")"
    printf '%-30s %10.1f %9.1f %9.1f %10s %11s %12.1f\n' "floor (minimal dialog)" "$m" "$lo" "$hi" "" "" \
      "$(awk -v k="$khi" 'BEGIN { print k / 1024 }')"
  done
  for mb in "${sizes[@]}"; do
    read -r nm _ _ <<<"$(stats "$results/nsis-$mb-zlib.ms")"
    read -r base _ _ <<<"$(stats "$results/setup-$mb-nocheck.ms")"
    for name in "setup-$mb" "setup-$mb-nocheck" "nsis-$mb-zlib" "nsis-$mb-lzma"; do
      read -r m lo hi <<<"$(stats "$results/$name.ms")"
      read -r k _ khi <<<"$(stats "$results/$name.kib")"
      printf '%-30s %10.1f %9.1f %9.1f %10s %10.2fx %12.1f\n' \
        "$name ($(stat -c %s "$work/$name.exe" | awk '{ printf "%.1f MB", $1 / 1e6 }'))" "$m" "$lo" "$hi" \
        "$(case $name in setup-*) awk -v a="$m" -v b="$base" 'BEGIN { printf "%.3fx", a / b }' ;; esac)" \
        "$(awk -v a="$m" -v b="$nm" 'BEGIN { print a / b }')" "$(awk -v k="$khi" 'BEGIN { print k / 1024 }')"
    done
  done
  # The same ratios within each round: the rounds' load on the machine cancels out.
  for mb in "${sizes[@]}"; do
    paste -d' ' "$results/setup-$mb.ms" "$results/setup-$mb-nocheck.ms" | awk '{ print $1 / $2 }' >"$results/ratio-$mb"
    read -r m lo hi <<<"$(stats "$results/ratio-$mb" 3)"
    printf '%-30s %9sx %8sx %8sx\n' "setup-$mb / no check by round" "$m" "$lo" "$hi"
    paste -d' ' "$results/setup-$mb.ms" "$results/nsis-$mb-zlib.ms" | awk '{ print $1 / $2 }' >"$results/nsis-ratio-$mb"
    read -r m lo hi <<<"$(stats "$results/nsis-ratio-$mb" 2)"
    printf '%-30s %9sx %8sx %8sx\n' "setup-$mb / NSIS zlib by round" "$m" "$lo" "$hi"
  done
}

if [ "${1:-}" = "--inside-bed" ]; then
  work=$2 rounds=$3 slow_rounds=$4
  contenders=(floor)
  for mb in "${sizes[@]}"; do contenders+=("setup-$mb" "setup-$mb-nocheck" "nsis-$mb-zlib" "nsis-$mb-lzma"); done

  echo "warm: from the page cache, $rounds rounds"
  rounds_of "$work" "$rounds" "$work/results-warm" ""
  echo
  if [ "$slow_rounds" -eq 0 ]; then
    report "$work/results-warm" "first page painted, warm"
    exit 0
  fi

  # The slow medium: a view of a folder of this run whose reads come at `rate`, inside the prefix,
  # whose end the bed's watchdog unmounts should this run be killed.
  source=$work/slow-source view=$WINEPREFIX/slow-medium
  cleanup() {
    if mountpoint -q "$view"; then fusermount3 -u "$view" 2>/dev/null || umount -l "$view"; fi
    rm -rf "$source"
  }
  trap cleanup EXIT
  rm -rf "$source" && mkdir -p "$source" "$view"
  "$work/slow-medium" "$source" "$view" "$rate"
  echo "slow medium: $rate bytes a second, every round read afresh, $slow_rounds rounds"
  rounds_of "$view" "$slow_rounds" "$work/results-slow" "$source"
  echo

  report "$work/results-warm" "first page painted, warm"
  echo
  report "$work/results-slow" "first page painted, $(awk -v r="$rate" 'BEGIN { printf "%g MB/s", r / 1e6 }')"
  exit 0
fi

work=$(mkdir -p "${1:-$root/build/bench-startup}" && cd "${1:-$root/build/bench-startup}" && pwd)
rounds=${2:-11}
slow_rounds=${3:-3}
cc="i686-w64-mingw32-gcc-posix -O2 -static"
i686-w64-mingw32-g++-posix -O2 -std=c++17 -static -I"$root/tools/controls" -I"$root/contract" -o "$work/measure.exe" \
  "$here/measure.cpp" -lpsapi
i686-w64-mingw32-windres "$here/floor.rc" -O coff -o "$work/floor.res"
$cc -mwindows -o "$work/floor.exe" "$here/floor.c" "$work/floor.res"
gcc -O2 -o "$work/slow-medium" "$root/tools/slowmedium/slow_medium.c" $(pkg-config --cflags --libs fuse3)
for mb in "${sizes[@]}"; do
  tree=$work/tree-$mb
  program=$work/Orrinvale-$mb.exe
  # The stand-in program made about `mb` megabytes by a resource of text-like filler.
  if [ ! -e "$program" ]; then
    head -c $((mb * 1000000 * 3 / 4)) /dev/urandom | base64 -w 76 >"$work/filler-$mb.txt"
    printf '1 RCDATA "%s"\n' "$work/filler-$mb.txt" >"$work/filler-$mb.rc"
    i686-w64-mingw32-windres "$work/filler-$mb.rc" -O coff -o "$work/filler-$mb.res"
    $cc -mwindows -o "$program" "$root/product/program/Orrinvale.c" "$work/filler-$mb.res" -luser32 -lgdi32
    rm -f "$work/filler-$mb.txt" "$work/filler-$mb.res"
  fi
  cmake -S "$root" -B "$tree" -DORRINVALE_PROGRAM="$program" -DSETUP_BENCH_WITHOUT_CHECK=ON >/dev/null
  cmake --build "$tree" --target Setup SetupWithoutCheck recorder -j"$(nproc)" >/dev/null
  cp "$tree/Setup.exe" "$work/setup-$mb.exe"
  cp "$tree/SetupWithoutCheck.exe" "$work/setup-$mb-nocheck.exe"
  for compressor in zlib lzma; do
    out=$work/nsis-$mb-$compressor.exe
    [ "$out" -nt "$program" ] || "$root/bench/nsis-peer.sh" "$tree" "$program" $compressor "$out"
  done
done

setup=$work/setup-${sizes[0]}.exe
rsrc=$((16#$(i686-w64-mingw32-objdump -h "$setup" | awk '$2 == ".rsrc" { print $3 }')))
raw=$(( (rsrc + 511) / 512 * 512 ))
stub=$(($(stat -c %s "$setup") - raw))
printf 'Setup.exe without its resources: %d bytes (limit 46,080): %s\n' "$stub" \
  "$([ "$stub" -le 46080 ] && echo within || echo OVER)"

"$root/tools/bed/winebed.sh" run "$work/tree-${sizes[0]}" "$work/tree-${sizes[0]}/tools/recorder/recorder.exe" \
  bash "$here/run.sh" --inside-bed "$work" "$rounds" "$slow_rounds"
[ "$stub" -le 46080 ]
