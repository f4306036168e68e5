#!/usr/bin/env bash
# `make release` as a release engineer runs it, from a folder of their own with `make -C`, on a
# copy of this tree committed in a repository of its own: a missing input, a release folder
# that is not the release's and a tree with changes stop it touching nothing; bad inputs stop it
# with every fault; a product other than the stand-ins (the large program, another PDF, a
# license of version 2.0.1, a banner made the README's way) gives a Setup.exe that installed,
# with a record anyone can check; a time-stamping service that does not answer fails it, and
# one that answers gives a time-stamped release that verifies.
#   release-test.sh WORK_DIR LARGE_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
large=$2
fixtures=$root/tests/host/inputs/fixtures
# A bed of its own, whatever bed this test runs in; DISPLAY names one that does not exist, which
# the release must not use.
unset WINEBED_VIRTUAL_DISPLAY WINEPREFIX MAKEFLAGS MFLAGS MAKELEVEL RELEASE_DIR
export DISPLAY=:97
fail() { echo "release test: $*" >&2; exit 1; }
service_pid=
trap '[ -z "$service_pid" ] || kill "$service_pid" 2>/dev/null || true' EXIT

rm -rf "$1"
mkdir -p "$1"
work=$(cd "$1" && pwd -P)
mkdir "$work/dist" "$work/home"
src=$work/source
mkdir "$src"
(cd "$root" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$src"
git -C "$src" init -q
git -C "$src" add -A
git -C "$src" -c user.name=Release -c user.email=release@invalid commit -q -m "The tree under test"

cd "$work"
cp "$large" dist/Orrinvale.exe
cp "$fixtures/good/Guide.pdf" "$fixtures/good/License.txt" "$fixtures/good/Readme.txt" dist/
# The README's banner recipe, which writes 0 pixels per metre.
convert -size 561x150 gradient:navy-gold -type TrueColor BMP3:dist/Banner.bmp
inputs=(PROGRAM=dist/Orrinvale.exe GUIDE=dist/Guide.pdf LICENSE=dist/License.txt README=dist/Readme.txt
  BANNER=dist/Banner.bmp)
release() { make -s -C "$src" "$@" >out 2>err; }
# The folder's every name, size and checksum, to see that a refusal touched nothing.
snapshot() { (cd "$1" && find . -printf '%p %s %y %l\n' | sort && find . -type f -exec sha256sum {} + | sort); }
expect_one_line() {
  local lines
  lines=$(grep '^release' err) || true
  [ "$lines" = "$1" ] || { cat out err; fail "expected the one line: $1"; }
}

# Every missing setting named in one line, and nothing built.
release release PROGRAM=dist/Orrinvale.exe LICENSE=dist/License.txt RELEASE_DIR=never && fail "a release without GUIDE= and README= ran"
expect_one_line "release: GUIDE= README= not given; a release names every input: PROGRAM= GUIDE= LICENSE= README= [BANNER=]"
[ ! -e never ] || fail "a release without its inputs made its folder"

# Folders that are not the release's own are refused, untouched.
mkdir engineer
for name in Setup.exe SHA256SUMS release.txt Makefile; do echo "the engineer's own $name" >"engineer/$name"; done
ln -s "$src" link-to-source
mkdir "$src/Setup/resources/out"
for refused in "engineer|holds files that no release made (it has no .release-folder)" \
    "link-to-source|is the source tree" "/|is the root folder" "home|is the home folder" \
    "source/Setup/resources/out|is inside the source tree (only its build-release/ is a release's)"; do
  folder=${refused%%|*}
  real=$(realpath -m -- "$folder")
  before=
  [ "$real" = / ] || before=$(snapshot "$real")
  HOME=$work/home release release "${inputs[@]}" RELEASE_DIR="$folder" && fail "RELEASE_DIR=$folder made a release"
  expect_one_line "release: RELEASE_DIR=$real ${refused#*|}; name a new or empty folder, or one an earlier release made"
  [ "$real" = / ] || [ "$(snapshot "$real")" = "$before" ] || fail "RELEASE_DIR=$folder was touched"
done
rmdir "$src/Setup/resources/out"

# A tree with changes stops a release; the check-only run says what it would record.
echo "a change" >>"$src/README.md"
release release "${inputs[@]}" RELEASE_DIR=never && fail "a tree with changes made a release"
commit=$(git -C "$src" rev-parse HEAD)
expect_one_line "release: the source tree has uncommitted changes ($commit); commit them, or release anyway with ALLOW_DIRTY=1"
release release-check "${inputs[@]}" ALLOW_DIRTY=1 || { cat out err; fail "the check-only run failed"; }
grep -qx '  changes        uncommitted changes (released with ALLOW_DIRTY=1)' out || { cat out; fail "no word of the changes"; }
git -C "$src" checkout -q README.md
release release-check "${inputs[@]}" || { cat out err; fail "the check-only run failed"; }
grep -qx 'OrrinvaleRostermind 2.0.1' out || fail "the check-only run does not give the version"
grep -qx '  changes        none' out || fail "the check-only run sees changes in a clean tree"
grep -q 'nothing was built$' out || fail "the check-only run does not say it built nothing"
[ ! -e "$src/build-release" ] && [ ! -e never ] || fail "the check-only run made a release folder"

# A path CMake or the resource script cannot take is refused before anything is touched.
release release "${inputs[@]}" RELEASE_DIR="$work/a;b" && fail "a ';' in RELEASE_DIR made a release"
expect_one_line "release: RELEASE_DIR=$work/a;b: a path of the build cannot hold ';', '\"', '\\' or a line break"
[ ! -e "$work/a;b" ] || fail "a refused RELEASE_DIR was made"
release release "${inputs[@]}" RELEASE_DIR="$work/a"$'\n'"b" && fail "a line break in RELEASE_DIR made a release"
[ "$(grep -v "^make: " err)" = "release: RELEASE_DIR=$work/a"$'\n'"b: a path of the build cannot hold ';', '\"', '\\' or a line break" ] ||
  { cat err; fail "no clear line for a line break in RELEASE_DIR"; }
# make passes a '$' on as given, and the folder's path cannot hold one.
release release "${inputs[@]}" RELEASE_DIR="$work/a\$x" && fail "a '\$' in RELEASE_DIR made a release"
expect_one_line "release: RELEASE_DIR=$work/a\$x: the release folder's path cannot hold '\$'"
[ ! -e "$work/a\$x" ] && [ ! -e "$work/a" ] || fail "a refused RELEASE_DIR was made"

# Bad inputs: every fault of each, and no Setup.exe. The folder's name holds a quote, blanks and
# what a shell would run.
dir="$work/o'brien \`touch pwned\` x"
release release PROGRAM=dist/Guide.pdf GUIDE=dist/Guide.pdf LICENSE="$fixtures/bad/LicenseLf.txt" \
  README=dist/Readme.txt RELEASE_DIR="$dir" && fail "bad inputs made a release"
[ ! -e "$dir/Setup.exe" ] || fail "bad inputs left a Setup.exe"
[ "$(grep -c '^check-inputs: error: PROGRAM= / ORRINVALE_PROGRAM: ' err)" = 1 ] || { cat err; fail "not the program's line"; }
[ "$(grep -c '^check-inputs: error: LICENSE= / ORRINVALE_LICENSE: .*unix2dos$' err)" = 6 ] ||
  { cat err; fail "not a line for each of the license's six line ends"; }
# A folder a release is running in is refused, touching nothing.
before=$(snapshot "$dir")
(flock 9 && release release "${inputs[@]}" RELEASE_DIR="$dir") 9>>"$dir/.release-folder" &&
  fail "a release ran beside another in its folder"
expect_one_line "release: another release is running in $dir; wait for it to end, or name another RELEASE_DIR"
[ "$(snapshot "$dir")" = "$before" ] || fail "a release beside another touched its folder"

# The good release, into that folder, whose log someone has made a link to a file of theirs.
echo "someone's own file" >victim
ln -sfn "$work/victim" "$dir/release.log"
# Left in the engineer's environment: a build type, compiler flags and a locale that writes
# decimal commas, none of which reach the build or the record.
CMAKE_BUILD_TYPE=Debug CFLAGS=-fno-omit-frame-pointer CXXFLAGS=-fno-omit-frame-pointer LC_ALL=ru_RU.UTF-8 \
  release release "${inputs[@]}" RELEASE_DIR="$dir" || { cat out err; fail "the release failed"; }
for setting in 'CMAKE_BUILD_TYPE:STRING=MinSizeRel' 'CMAKE_C_FLAGS:STRING=' 'CMAKE_CXX_FLAGS:STRING='; do
  grep -qxF -- "$setting" "$dir/CMakeCache.txt" || fail "the environment reached the build: not $setting"
done
[ ! -e pwned ] && [ ! -e "$src/pwned" ] || fail "the folder's name was run as a command"
[ "$(cat victim)" = "someone's own file" ] || fail "the release wrote through a link at release.log"
[ -f "$dir/Setup.exe" ] || fail "no Setup.exe"
grep -q "^smoke install: installed into" out || fail "no installation was made"
record=$dir/release.txt
for line in 'OrrinvaleRostermind 2.0.1' "  commit         $commit" '  changes        none' \
    '  The banner is the one given (BANNER=).' '  signer         none' '  time-stamp     none'; do
  grep -qxF -- "$line" "$record" || { cat "$record"; fail "release.txt lacks \"$line\""; }
done
for tool in compiler binutils windres osslsigncode Wine; do
  grep -E "^  $tool +" "$record" | grep -qv 'not installed' || fail "release.txt does not give the $tool's version"
done
for input in Orrinvale.exe Guide.pdf License.txt Readme.txt Banner.bmp; do
  grep -qF "$(sha256sum "dist/$input" | cut -d' ' -f1)  $work/dist/$input" "$record" ||
    fail "release.txt does not give $input's SHA-256"
done
grep -qE '^  configured and built in [0-9.]+ s$' "$record" || fail "release.txt does not give the build's time"
field() { awk -v name="$1" '$1 == name { print $2 }' "$record"; }
[ "$(($(field stub) + $(field resources) + $(field signature)))" = "$(stat -c %s "$dir/Setup.exe")" ] ||
  { cat "$record"; fail "the stub, the resources and the signature do not add up to Setup.exe"; }
mkdir publish
cp "$dir/Setup.exe" "$dir/SHA256SUMS" publish/
(cd publish && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check beside a copy of Setup.exe"
for printed in "release: building in $dir" "smoke install: installed into" "OrrinvaleRostermind 2.0.1" \
    "Built target Setup"; do
  grep -qF -- "$printed" "$dir/release.log" || fail "release.log lacks \"$printed\""
done

# Signed, with a time-stamping service that does not answer: a clear line and no Setup.exe.
signing=$work/signing
mkdir "$signing"
printf 'throwaway-%s\n' "$RANDOM$$" >"$signing/password"
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Signer" -days 1 \
  -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$signing/key.pem" -in "$signing/cert.pem" -out "$signing/cert.p12" \
  -passout "file:$signing/password"
sign=(SIGN_PKCS12=signing/cert.p12 SIGN_PASSWORD_FILE=signing/password SIGN_CA_FILE=signing/cert.pem)
closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
release release "${inputs[@]}" RELEASE_DIR="$dir" "${sign[@]}" SIGN_TIMESTAMP_URL="http://127.0.0.1:$closed/" &&
  fail "a release whose time-stamp failed succeeded"
grep -qF "sign: the time-stamping service at http://127.0.0.1:$closed/ gave no time-stamp" err ||
  { cat err; fail "no clear line for the time-stamp"; }
[ ! -e "$dir/Setup.exe" ] || fail "a failed time-stamp left a Setup.exe"

# The same with a service of the test's own: the time-stamp verifies against its certificate.
mkdir service
python3 "$here/timestamp-service.py" service &
service_pid=$!
for _ in $(seq 100); do [ -f service/url ] && break; sleep 0.1; done
[ -f service/url ] || fail "the time-stamping service did not start"
release release "${inputs[@]}" RELEASE_DIR="$dir" "${sign[@]}" SIGN_TIMESTAMP_URL="$(cat service/url)" \
  SIGN_TSA_CA_FILE=service/ca.pem || { cat out err; fail "the time-stamped release failed"; }
grep -qx '  signer         /CN=OrrinvaleRostermind Test Signer' "$record" || { cat "$record"; fail "no signer recorded"; }
grep -qE '^  time-stamp     [A-Z][a-z]{2} +[0-9]+ [0-9:]{8} [0-9]{4} GMT$' "$record" ||
  { cat "$record"; fail "no time-stamp recorded"; }
osslsigncode verify -CAfile signing/cert.pem -TSA-CAfile service/ca.pem -in "$dir/Setup.exe" >verify.out 2>&1 ||
  { cat verify.out; fail "the time-stamped Setup.exe does not verify"; }
grep -qx 'Timestamp Server Signature verification: ok' verify.out || fail "the time-stamp does not verify"
(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the signed Setup.exe"
echo "release test: passed"
