#!/bin/bash
# Checks the form of the license and readme texts that the installer carries:
# exact size and line count, CR LF after every line, the title line, plain
# printable ASCII, and the hyphen rules that open the readme's sections.
# Usage: check-texts.sh [resources-folder]
set -u
dir=${1:-$(dirname "$0")/../../Setup/resources}
title='OrrinvaleRostermind V1.2.5'
rule=$(printf '%050d' 0 | tr 0 -)
failures=0

fail() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

# check_text FILE BYTES LINES
check_text() {
    local file=$1 bytes=$2 lines=$3 name
    name=$(basename "$file")
    if [ ! -f "$file" ]; then
        fail "$name" "missing"
        return
    fi
    local size crlf lf
    size=$(wc -c <"$file")
    [ "$size" -eq "$bytes" ] || fail "$name" "size $size, expected $bytes"
    lf=$(tr -cd '\n' <"$file" | wc -c)
    crlf=$(grep -c $'\r$' "$file")
    [ "$lf" -eq "$lines" ] || fail "$name" "$lf lines, expected $lines"
    [ "$crlf" -eq "$lf" ] || fail "$name" "only $crlf of $lf lines end in CR LF"
    [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = "0d0a" ] ||
        fail "$name" "last line does not end in CR LF"
    # Any CR not directly before LF is a stray line end.
    [ "$(tr -cd '\r' <"$file" | wc -c)" -eq "$lf" ] || fail "$name" "stray CR"
    [ "$(head -n 1 "$file" | tr -d '\r')" = "$title" ] ||
        fail "$name" "first line is not '$title'"
    # Only blanks and printable ASCII may appear besides the line ends.
    if [ "$(LC_ALL=C tr -d '\r\n\040-\176' <"$file" | wc -c)" -ne 0 ]; then
        fail "$name" "holds tabs, NULs or other bytes outside printable ASCII"
    fi
}

license="$dir/License.txt"
readme="$dir/Readme.txt"
check_text "$license" 1127 12
check_text "$readme" 9167 136

if [ -f "$license" ]; then
    # Empty lines at 3, 5, 7, 9, 11; one paragraph on each of 6, 8, 10, 12.
    for n in 3 5 7 9 11; do
        [ -z "$(sed -n "${n}p" "$license" | tr -d '\r')" ] || fail License.txt "line $n is not empty"
    done
    for n in 2 4 6 8 10 12; do
        [ -n "$(sed -n "${n}p" "$license" | tr -d '\r')" ] || fail License.txt "line $n is empty"
    done
    longest=$(tr -d '\r' <"$license" | awk '{ if (length($0) > m) m = length($0) } END { print m }')
    [ "$longest" -gt 600 ] || fail License.txt "longest paragraph is only $longest characters"
fi

if [ -f "$readme" ] && [ -f "$license" ]; then
    # The readme repeats the agreement from its heading onwards.
    cmp -s <(sed -n '4,12p' "$license") <(sed -n '4,12p' "$readme") ||
        fail Readme.txt "lines 4-12 differ from the license agreement"

    # Every hyphen rule is exactly 50 long. The first opens the contents;
    # each later one is followed by a numbered heading, counting up from 1.
    stripped=$(tr -d '\r' <"$readme")
    if grep -qE '^-{51,}$|^-{1,49}$' <<<"$stripped"; then
        fail Readme.txt "a hyphen line is not exactly 50 hyphens"
    fi
    headings=$(grep -A1 -x -- "$rule" <<<"$stripped" | grep -v -x -e "$rule" -e '--')
    [ "$(grep -c . <<<"$headings")" -ge 2 ] ||
        fail Readme.txt "fewer than two blocks opened by a hyphen rule"
    [ "$(head -n 1 <<<"$headings")" = "Contents" ] ||
        fail Readme.txt "the first hyphen rule does not open the contents"
    expected=1
    while IFS= read -r heading; do
        if [[ "$heading" =~ ^([0-9]+)\.\ [A-Z] ]] && [ "${BASH_REMATCH[1]}" -eq "$expected" ]; then
            expected=$((expected + 1))
        else
            fail Readme.txt "expected heading number $expected after a hyphen rule, found '$heading'"
        fi
    done < <(tail -n +2 <<<"$headings")
    # Each numbered section is listed in the contents.
    while IFS= read -r heading; do
        [[ "$heading" =~ ^[0-9]+\. ]] || continue
        grep -qx -- "  $heading" <<<"$stripped" || fail Readme.txt "'$heading' not in the contents"
    done <<<"$headings"
fi

if [ "$failures" -ne 0 ]; then
    echo "check-texts: $failures problem(s)" >&2
    exit 1
fi
echo "check-texts: License.txt and Readme.txt are well formed"
