#!/usr/bin/env bash
# Start-up benchmark, side by side in one run under the same Wine: Setup.exe against NSIS zlib
# installers of the same payload, for products of about 1, 10 and 100 MB. Each installer is
# started ROUNDS times (interleaved, each round starting one further along the list) and timed
# from its process's creation to its first page painted, then its private memory is read while
# that page is open. Medians and spread are printed, and the size of Setup.exe's stub (the file
# less its resources), which must stay at or under 46,080 bytes.
#   bench/startup/run.sh [BUILD_ROOT] [ROUNDS]
# BUILD_ROOT (default build/bench-startup) holds one build tree per size; ROUNDS defaults to 11.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sizes=(1 10 100)

if [ "${1:-}" = "--inside-bed" ]; then
  work=$2 rounds=$3
  results=$work/results
  rm -rf "$results" && mkdir -p "$results"
  contenders=()
  for mb in "${sizes[@]}"; do contenders+=("setup-$mb" "nsis-$mb"); done
  for round in $(seq "$rounds"); do
    printf 'round %d:' "$round"
    for i in "${!contenders[@]}"; do
      name=${contenders[$(((i + round) % ${#contenders[@]}))]}
      line=$(wine "$work/measure.exe" "$(winepath -w "$work/$name.exe")" | tr -d '\r')
      ms=$(awk '{ print $2 }' <<<"$line") kib=$(awk '{ print $4 }' <<<"$line")
      [ -n "$ms" ] || { echo "bench: $name showed no page" >&2; exit 1; }
      echo "$ms" >>"$results/$name.ms"
      echo "$kib" >>"$results/$name.kib"
      printf ' %s %s' "$name" "$ms"
    done
    echo
  done
  echo
  # Median, minimum and maximum of a file of numbers, with DIGITS decimals (default 1).
  stats() { sort -n "$1" | awk -v d="${2:-1}" '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; f = "%." d "f %." d "f %." d "f"; printf f, m, v[1], v[NR] }'; }
  printf '%-22s %12s %9s %9s %14s %14s\n' "first page painted" "median ms" "min" "max" "/ NSIS zlib" "private MiB"
  for mb in "${sizes[@]}"; do
    read -r nm nlo nhi <<<"$(stats "$results/nsis-$mb.ms")"
    for name in "setup-$mb" "nsis-$mb"; do
      read -r m lo hi <<<"$(stats "$results/$name.ms")"
      read -r k _ khi <<<"$(stats "$results/$name.kib")"
      printf '%-22s %12.1f %9.1f %9.1f %13.2fx %14.1f\n' "$name ($(stat -c %s "$work/$name.exe" | awk '{ printf "%.1f MB", $1 / 1e6 }'))" \
        "$m" "$lo" "$hi" "$(awk -v a="$m" -v b="$nm" 'BEGIN { print a / b }')" "$(awk -v k="$khi" 'BEGIN { print k / 1024 }')"
    done
  done
  # The same ratio within each round: the rounds' load on the machine cancels out.
  for mb in "${sizes[@]}"; do
    paste -d' ' "$results/setup-$mb.ms" "$results/nsis-$mb.ms" | awk '{ print $1 / $2 }' >"$results/ratio-$mb"
    read -r m lo hi <<<"$(stats "$results/ratio-$mb" 2)"
    printf '%-22s %11sx %8sx %8sx\n' "setup-$mb / nsis-$mb by round" "$m" "$lo" "$hi"
  done
  exit 0
fi

work=$(mkdir -p "${1:-$root/build/bench-startup}" && cd "${1:-$root/build/bench-startup}" && pwd)
rounds=${2:-11}
cc="i686-w64-mingw32-gcc-posix -O2 -static"
i686-w64-mingw32-g++-posix -O2 -std=c++17 -static -o "$work/measure.exe" "$here/measure.cpp" -lpsapi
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
  cmake -S "$root" -B "$tree" -DORRINVALE_PROGRAM="$program" >/dev/null
  cmake --build "$tree" --target Setup recorder -j"$(nproc)" >/dev/null
  cp "$tree/Setup.exe" "$work/setup-$mb.exe"
  "$root/bench/nsis-peer.sh" "$tree" "$program" zlib "$work/nsis-$mb.exe"
done

setup=$work/setup-1.exe
rsrc=$((16#$(i686-w64-mingw32-objdump -h "$setup" | awk '$2 == ".rsrc" { print $3 }')))
raw=$(( (rsrc + 511) / 512 * 512 ))
stub=$(($(stat -c %s "$setup") - raw))
printf 'Setup.exe without its resources: %d bytes (limit 46,080): %s\n' "$stub" \
  "$([ "$stub" -le 46080 ] && echo within || echo OVER)"

"$root/tools/bed/winebed.sh" run "$work/tree-1" "$work/tree-1/tools/recorder/recorder.exe" \
  bash "$here/run.sh" --inside-bed "$work" "$rounds"
[ "$stub" -le 46080 ]
