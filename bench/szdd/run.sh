#!/bin/bash
# Compares the szdd packer with Debian's mscompress (compression) and libmspack (expansion)
# on a small corpus, and prints one Markdown table. Usage: bench/szdd/run.sh
set -euo pipefail
export LC_ALL=C  # a dot for the decimal point in timings

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- peers -----------------------------------------------------------------------------------
if ! command -v mscompress >/dev/null || [ ! -e /usr/include/mspack.h ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y mscompress libmspack-dev >&2
fi
cat > "$work/mspack_expand.c" <<'C'
#include <mspack.h>
#include <stdio.h>

int main(int argc, char **argv) {
    struct msszdd_decompressor *szdd;
    int error;
    if (argc != 3) {
        fputs("usage: mspack_expand IN OUT\n", stderr);
        return 2;
    }
    szdd = mspack_create_szdd_decompressor(NULL);
    if (!szdd) return 1;
    error = szdd->decompress(szdd, argv[1], argv[2]);
    mspack_destroy_szdd_decompressor(szdd);
    return error != MSPACK_ERR_OK;
}
C
cc -O2 -o "$work/mspack_expand" "$work/mspack_expand.c" -lmspack
mspack_expand=$work/mspack_expand

# --- the packer and the exhaustive reference -------------------------------------------------
cmake -S "$repo/buildtools" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" --target szdd -j"$(nproc)" >/dev/null
szdd=$work/build/szdd
c++ -O2 -std=c++17 -I"$repo/tests/szdd" -o "$work/minimum_size" \
    "$here/minimum_size.cpp" "$repo/tests/szdd/reference_parse.cpp"

# --- corpus ----------------------------------------------------------------------------------
mkdir "$work/corpus"
largest_below() {  # the largest of the files named on stdin that is under $1 bytes
    xargs -r stat -c '%s %n' 2>/dev/null | awk -v max="$1" '$1 < max' | sort -n | tail -1 | cut -d' ' -f2-
}
# A 32-bit Windows program of a few megabytes, a PDF and a text, then the edge cases.
dll=$(find /usr/lib/i386-linux-gnu/wine/i386-windows -name '*.dll' 2>/dev/null | largest_below 4000000)
pdf=$(find /usr/share/doc -name '*.pdf' 2>/dev/null | largest_below 100000000)
text=/usr/share/common-licenses/GPL-3
for source in "$dll" "$pdf" "$text"; do
    [ -n "$source" ] && [ -f "$source" ] && cp "$source" "$work/corpus/"
done
: > "$work/corpus/empty.bin"
printf 'A' > "$work/corpus/one.bin"
printf 'fifteen bytes!!' > "$work/corpus/fifteen.bin"
printf 'sixteen bytes!!!' > "$work/corpus/sixteen.bin"
head -c 3000000 /dev/zero > "$work/corpus/zeros.bin"

# --- measurements ----------------------------------------------------------------------------
# The exhaustive minimum is slow (about a minute for the program): all files at once, first.
mkdir "$work/minimum"
for file in "$work"/corpus/*; do
    "$work/minimum_size" "$file" > "$work/minimum/$(basename "$file")" &
done
wait

# Fastest wall-clock seconds of $runs runs of the command. The file $output, if set, is
# removed before each run and outside the timing, so that every tool writes a new file
# and none is timed deleting the last run's output.
best_time() {
    local best=1000000 start end
    for ((run = 0; run < runs; run++)); do
        [ -n "${output:-}" ] && rm -f "$output"
        start=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 || true
        end=$EPOCHREALTIME
        best=$(awk -v b="$best" -v s="$start" -v e="$end" 'BEGIN { d = e - s; print (d < b ? d : b) }')
    done
    echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" "BEGIN { if (b > 0) printf \"$3\", a / b; else print \"-\" }"; }
megabytes_per_second() { awk -v bytes="$1" -v seconds="$2" 'BEGIN { printf "%.0f", bytes / seconds / 1e6 }'; }


# Does the SZDD file $1 expand, by libmspack, to exactly the file $2?
expands_to() { "$mspack_expand" "$1" "$work/check" >/dev/null 2>&1 && cmp -s "$work/check" "$2"; }

echo "| file | size | minimum | szdd | szdd / min | mscompress | mscompress / min | mscompress output | compress time mscompress / szdd | expand time libmspack / szdd | szdd compress MB/s | szdd expand MB/s |"
echo "|---|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|"
mkdir "$work/ms"
for file in $(ls -S "$work"/corpus/*); do
    name=$(basename "$file")
    size=$(stat -c %s "$file")
    minimum=$(cat "$work/minimum/$name")

    "$szdd" compress "$file" "$work/packed"
    packed=$(stat -c %s "$work/packed")
    if ! "$szdd" verify "$work/packed" "$file" || ! expands_to "$work/packed" "$file"; then
        echo "szdd's output for $name does not expand back" >&2
        exit 1
    fi

    cp "$file" "$work/ms/$name"
    rm -f "$work/ms/${name}_"
    mscompress "$work/ms/$name" >/dev/null 2>&1 || true
    ms_file=$work/ms/${name}_
    ms_size=$(stat -c %s "$ms_file")
    if expands_to "$ms_file" "$file"; then
        ms_output=ok
    else
        problem=$("$szdd" verify "$ms_file" "$file" 2>&1 || true)
        [ -n "$problem" ] || problem="libmspack expands it to other bytes"
        ms_output="CORRUPT: $(echo "$problem" | sed "s|$work/ms/||g; s|$work/corpus/||g; s|^szdd: ||")"
    fi

    # Timings mean nothing for the tiny files: process start-up is all there is.
    compress_ratio=- expand_ratio=- compress_speed=- expand_speed=-
    if [ "$size" -ge 65536 ]; then
        # mscompress writes NAME_ beside its input, and refuses when that exists.
        runs=7 output="$work/ms/${name}_" ms_time=$(best_time mscompress "$work/ms/$name")
        runs=7 output="$work/packed" pack_time=$(best_time "$szdd" compress "$file" "$work/packed")
        runs=7 output="$work/out" mspack_time=$(best_time "$mspack_expand" "$work/packed" "$work/out")
        runs=7 output="$work/out" unpack_time=$(best_time "$szdd" expand "$work/packed" "$work/out")
        compress_ratio=$(ratio "$ms_time" "$pack_time" %.1f)
        expand_ratio=$(ratio "$mspack_time" "$unpack_time" %.1f)
        compress_speed=$(megabytes_per_second "$size" "$pack_time")
        expand_speed=$(megabytes_per_second "$size" "$unpack_time")
    fi
    echo "| $name | $size | $minimum | $packed | $(ratio "$packed" "$minimum" %.4f) | $ms_size | $(ratio "$ms_size" "$minimum" %.4f) | $ms_output | $compress_ratio | $expand_ratio | $compress_speed | $expand_speed |"
done
