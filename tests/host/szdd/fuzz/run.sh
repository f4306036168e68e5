#!/bin/bash
# Builds the expander's fuzzer (which also round-trips its input through the compressor) with
# clang's libFuzzer, AddressSanitizer and UBSan, and runs it from the stored corpus (corpus/).
# Inputs go up to 40000 bytes from the start, so that outputs pass the streaming expander's
# piece size. A failing input is written to the current directory; the inputs that reach code
# the corpus did not are merged into it at the end (commit them). Usage: run.sh [SECONDS]
# (default 300). The suite replays the stored corpus (szdd_fuzz_corpus); this run is not part of it.
set -euo pipefail

seconds=${1:-300}
here=$(cd "$(dirname "$0")" && pwd)
src=$here/../../../../buildtools/szdd
codec=$here/../../../../szdd
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" -I"$codec/expander" -I"$codec/compressor" -I"$here/.." \
    "$here/expand_fuzzer.cpp" "$here"/../{reference_expand,stream_feed,compress_bytes,expand_in_memory}.cpp "$src"/problems.cpp \
    "$codec"/expander/{stream_expander,expanding_reader}.cpp "$codec"/compressor/{compressor,match_finder,optimal_parse}.cpp \
    -o "$work/expand_fuzzer"

cp -r "$here/corpus" "$work/corpus"
"$work/expand_fuzzer" -max_total_time="$seconds" -max_len=40000 -len_control=0 -print_final_stats=1 "$work/corpus"
"$work/expand_fuzzer" -merge=1 -max_len=40000 "$here/corpus" "$work/corpus"
