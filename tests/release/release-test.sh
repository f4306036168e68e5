#!/usr/bin/env bash
# `make release`'s script as a release engineer runs it, in a tree of its own: bad inputs stop
# it with the check's lines and no Setup.exe; a product other than the stand-ins (the large
# program, another PDF, a license of version 2.0.1) gives a Setup.exe that installed.
#   release-test.sh RELEASE_DIR LARGE_PROGRAM
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$1 large=$2
fixtures=$root/tests/inputs/fixtures
# A bed of its own, with a display of its own, whatever bed this test runs in.
unset DISPLAY WINEBED_VIRTUAL_DISPLAY WINEPREFIX MAKEFLAGS MFLAGS MAKELEVEL
export RELEASE_DIR=$dir

fail() { echo "release test: $*" >&2; exit 1; }

status=0
PROGRAM=$fixtures/good/Guide.pdf LICENSE=$fixtures/bad/LicenseBom.txt \
  "$root/buildtools/release/release.sh" >"$dir.out" 2>"$dir.err" || status=$?
[ $status -ne 0 ] || fail "bad inputs made a release"
[ ! -e "$dir/Setup.exe" ] || fail "bad inputs left a Setup.exe"
grep '^check-inputs: ' "$dir.err" >"$dir.lines" || true
expected="check-inputs: error: PROGRAM= / ORRINVALE_PROGRAM: $fixtures/good/Guide.pdf: offset 0: no MZ signature: not a Windows executable (it is a PDF document)
check-inputs: error: LICENSE= / ORRINVALE_LICENSE: $fixtures/bad/LicenseBom.txt: line 1, byte 1: a UTF-8 byte-order mark; save the text as plain ASCII without one"
[ "$(cat "$dir.lines")" = "$expected" ] || { cat "$dir.err"; fail "not the check's two lines"; }

PROGRAM=$large GUIDE=$fixtures/good/Guide.pdf LICENSE=$fixtures/good/License.txt README=$fixtures/good/Readme.txt \
  "$root/buildtools/release/release.sh" >"$dir.out" 2>"$dir.err" || { cat "$dir.out" "$dir.err"; fail "the release failed"; }
[ -f "$dir/Setup.exe" ] || fail "no Setup.exe"
grep -qx 'OrrinvaleRostermind 2.0.1' "$dir/release.txt" || fail "release.txt does not give the version 2.0.1"
(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
grep -q "^smoke install: installed into" "$dir.out" || fail "no installation was made"
