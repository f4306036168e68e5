#!/bin/bash
# Compares the szdd packer with Debian's mscompress (compression) and libmspack (expansion)
# on a small corpus, each pinned to the same one core, and prints Markdown tables: sizes
# against the exhaustive minimum, compression and expansion times (medians and spread of
# ROUNDS interleaved runs, CPU time beside wall time), and the peak memory of expand and
# verify on large inputs. Usage: bench/szdd/run.sh [ROUNDS] (default 7)
set -euo pipefail
export LC_ALL=C  # a dot for the decimal point in timings

rounds=${1:-7}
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
cc -O2 -o "$work/measure" "$here/measure.c"
measure=$work/measure
# The last core this script may use: every timed command runs on it alone.
core=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | tail -1 | sed 's/.*-//')

# --- the packer and the exhaustive reference -------------------------------------------------
cmake -S "$repo" --preset host -B "$work/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/build" --target szdd -j"$(nproc)" >/dev/null
szdd=$work/build/szdd
c++ -O2 -std=c++17 -I"$repo/szdd/reference" -o "$work/minimum_size" \
    "$here/minimum_size.cpp" "$repo/szdd/reference/reference_parse.cpp"

# --- corpus ----------------------------------------------------------------------------------
mkdir "$work/corpus"
largest_below() {  # the largest of the files named on stdin that is under $1 bytes
    xargs -r stat -c '%s %n' 2>/dev/null | awk -v max="$1" '$1 < max' | sort -n | tail -1 | cut -d' ' -f2-
}
# A 32-bit Windows program of a few megabytes, a PDF and a text, then the edge cases.
dll=$(find /usr/lib/i386-linux-gnu/wine/i386-windows -name '*.dll' 2>/dev/null | largest_below 4000000)
pdf=$(find /usr/share/doc -name '*.pdf' 2>/dev/null | largest_below 100000000)
text=/usr/share/common-licenses/GPL-3
# The largest 32-bit Windows program at hand, for expansion's memory.
largest=$(find /usr/lib/i386-linux-gnu/wine/i386-windows -name '*.dll' 2>/dev/null | largest_below 1000000000)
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

# Runs the command on the one core and appends "wall cpu peak-KiB status" to the file $1.
timed() {
    local log=$1
    shift
    taskset -c "$core" "$measure" "$@" 2>/dev/null >> "$log" </dev/null
}
# Median and spread of column $2 (seconds) of the file $1, in milliseconds: "median (min-max)".
spread() {
    cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 * 1000 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%.1f (%.1f-%.1f)", m, v[1], v[NR] }'
}
median() {
    cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" "BEGIN { if (b > 0) printf \"$3\", a / b; else print \"-\" }"; }

# Does the SZDD file $1 expand, by libmspack, to exactly the file $2?
expands_to() { "$mspack_expand" "$1" "$work/check" >/dev/null 2>&1 && cmp -s "$work/check" "$2"; }

echo "Sizes, header included, against the smallest body any parse reaches:"
echo
echo "| file | size | minimum | szdd | szdd / min | mscompress | mscompress / min | mscompress output |"
echo "|---|---:|---:|---:|---:|---:|---:|---|"
mkdir "$work/ms" "$work/times"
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
    cp "$work/packed" "$work/times/$name.sz_"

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
    echo "| $name | $size | $minimum | $packed | $(ratio "$packed" "$minimum" %.4f) | $ms_size | $(ratio "$ms_size" "$minimum" %.4f) | $ms_output |"
done

# Timings mean nothing for the tiny files: process start-up is all there is.
echo
echo "Compression and expansion on core $core, $rounds interleaved rounds, process start included;"
echo "milliseconds, median (min-max); CPU is user + system time of the same runs:"
echo
echo "| file | size | mscompress | szdd compress | mscompress / szdd | szdd CPU | szdd CPU / wall | libmspack expand | szdd expand | libmspack / szdd |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for file in $(ls -S "$work"/corpus/*); do
    name=$(basename "$file")
    size=$(stat -c %s "$file")
    [ "$size" -ge 65536 ] || continue
    log=$work/times/$name
    for ((round = 0; round < rounds; round++)); do
        # mscompress writes NAME_ beside its input and refuses when it exists; every tool
        # writes a new file, none is timed removing the last one.
        rm -f "$work/ms/${name}_" "$work/packed" "$work/out" "$work/out2"
        timed "$log.ms" mscompress "$work/ms/$name"
        timed "$log.pack" "$szdd" compress "$file" "$work/packed"
        timed "$log.mspack" "$mspack_expand" "$log.sz_" "$work/out"
        timed "$log.unpack" "$szdd" expand "$log.sz_" "$work/out2"
    done
    pack_wall=$(median "$log.pack" 1)
    pack_cpu=$(median "$log.pack" 2)
    echo "| $name | $size | $(spread "$log.ms" 1) | $(spread "$log.pack" 1) | $(ratio "$(median "$log.ms" 1)" "$pack_wall" %.1f) | $(spread "$log.pack" 2) | $(ratio "$pack_cpu" "$pack_wall" %.3f) | $(spread "$log.mspack" 1) | $(spread "$log.unpack" 1) | $(ratio "$(median "$log.mspack" 1)" "$(median "$log.unpack" 1)" %.1f) |"
done

# --- memory on large inputs ------------------------------------------------------------------
# A sparse SZDD file of some 2.3 GB: a header, then groups of eight back-references of two
# zero bytes each, every one three bytes copied from blanks: 3 GiB of blanks.
groups=134217728
blanks=$((groups * 24))
{ printf 'SZDD\x88\xf0\x27\x33A\x00'; printf "$(printf '\\x%02x' $((blanks & 255)) $((blanks >> 8 & 255)) $((blanks >> 16 & 255)) $((blanks >> 24 & 255)))"; } > "$work/blanks.sz_"
truncate -s $((14 + groups * 17)) "$work/blanks.sz_"
# A sparse file of 5 GiB without a header.
truncate -s 5G "$work/sparse.bin"
"$szdd" compress "$largest" "$work/largest.sz_"
blank_stream() { head -c "$blanks" < <(tr '\0' ' ' < /dev/zero); }

echo
echo "Peak memory (KiB) and wall time (ms) of one run each, on core $core:"
echo
echo "| input | size | szdd expand | szdd verify | libmspack expand |"
echo "|---|---:|---:|---:|---:|"
memory_row() {  # name, SZDD file, original (a file, or - for the stream of blanks)
    local log=$work/times/memory
    rm -f "$log".*
    timed "$log.expand" "$szdd" expand "$2" /dev/null
    if [ "$3" = - ]; then
        blank_stream | taskset -c "$core" "$measure" "$szdd" verify "$2" /dev/stdin 2>/dev/null >> "$log.verify"
    else
        timed "$log.verify" "$szdd" verify "$2" "$3"
    fi
    timed "$log.mspack" "$mspack_expand" "$2" /dev/null
    cell() { awk '{ printf "%d KiB, %.0f ms%s", $3, $1 * 1000, ($4 == 0 ? "" : ", status " $4) }' "$1"; }
    echo "| $1 | $(stat -c %s "$2") | $(cell "$log.expand") | $(cell "$log.verify") | $(cell "$log.mspack") |"
}
memory_row "$(basename "$largest"), compressed" "$work/largest.sz_" "$largest"
memory_row "3 GiB of blanks, compressed (sparse)" "$work/blanks.sz_" -
memory_row "5 GiB of zeros, no header (sparse)" "$work/sparse.bin" "$work/sparse.bin"
