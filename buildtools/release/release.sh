#!/usr/bin/env bash
# `make release`: Setup.exe around the product's files, in a folder of its own, checked by one
# installation under Wine, with SHA256SUMS, release.txt and release.log beside it.
# `make release-check` (--check-only): the inputs checked and the record shown, nothing built.
# Every setting comes from the environment, as make passes its command line: PROGRAM, GUIDE,
# LICENSE and README (all required), BANNER (the project's own when not given), RELEASE_DIR
# (build-release in the source tree), JOBS, ALLOW_DIRTY, and SIGN_PKCS12, SIGN_PASSWORD_FILE,
# SIGN_TIMESTAMP_URL, SIGN_TIMESTAMP_TIMEOUT, SIGN_CA_FILE, SIGN_TSA_CA_FILE for signing.
# RELEASE_STARTED_IN is the folder make was started in, which relative paths are taken from.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
here=${RELEASE_STARTED_IN:-$PWD}
[ -d "$here" ] || here=$PWD
check_only=
[ "${1:-}" != --check-only ] || check_only=1
. "$root/buildtools/release/folder.sh"
. "$root/buildtools/release/record.sh"

missing=()
for setting in PROGRAM GUIDE LICENSE README; do
  [ -n "${!setting:-}" ] || missing+=("$setting=")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "release: ${missing[*]} not given; a release names every input: PROGRAM= GUIDE= LICENSE= README= [BANNER=]" >&2
  exit 2
fi

# A path as given, taken from the folder make was started in.
from_here() { (cd "$here" && realpath -m -- "$1"); }
program=$(from_here "$PROGRAM")
guide=$(from_here "$GUIDE")
license=$(from_here "$LICENSE")
readme=$(from_here "$README")
if [ -n "${BANNER:-}" ]; then
  banner=$(from_here "$BANNER") banner_note="the one given (BANNER=)"
else
  banner=$root/Setup/resources/Banner.bmp banner_note="the project's own, which carries no version"
fi
# CMake takes a ';' for a list's separator, the resource script's strings end at a '"' and
# escape with '\', and the generated makefiles end a line at a line break: the characters a
# path of the build cannot hold. The release folder's own path cannot hold a '$' either, which
# reaches the link's map file doubled.
newline=$'\n'
for path in "PROGRAM=$program" "GUIDE=$guide" "LICENSE=$license" "README=$readme" "BANNER=$banner" \
    "RELEASE_DIR=${RELEASE_DIR:+$(from_here "$RELEASE_DIR")}"; do
  case ${path#*=} in
    *[\;\"\\]* | *"$newline"*)
      echo "release: ${path%%=*}=${path#*=}: a path of the build cannot hold ';', '\"', '\\' or a line break" >&2
      exit 2 ;;
  esac
done
case ${RELEASE_DIR:+$(from_here "$RELEASE_DIR")} in
  *'$'*) echo "release: RELEASE_DIR=$(from_here "$RELEASE_DIR"): the release folder's path cannot hold '\$'" >&2; exit 2 ;;
esac
for signing in SIGN_PKCS12 SIGN_PASSWORD_FILE SIGN_CA_FILE SIGN_TSA_CA_FILE; do
  [ -z "${!signing:-}" ] || export "$signing=$(from_here "${!signing}")"
done
# The signing settings, the PKCS#12 with its password and the CA files, before anything is built.
"$root/buildtools/release/sign.sh" --check "${SIGN_PKCS12:-}" "${SIGN_PASSWORD_FILE:-}" || exit 2

source_state "$root"
if [ "$source_changes" != none ] && [ "${ALLOW_DIRTY:-}" != 1 ]; then
  stop_line="release: the source tree has $source_changes ($source_commit); commit them, or release anyway with ALLOW_DIRTY=1"
  if [ -z "$check_only" ]; then echo "$stop_line" >&2; exit 2; fi
fi
compiler=i686-w64-mingw32-g++-posix

if [ -n "$check_only" ]; then
  tools=$(mktemp -d)
  trap 'rm -rf "$tools"' EXIT
  echo "release-check: building the input check in a temporary folder"
  if ! { "$root/buildtools/project-env.sh" cmake -S "$root" --preset host -B "$tools" -DBUILD_TESTING=OFF &&
    "$root/buildtools/project-env.sh" cmake --build "$tools" --target check-inputs; } \
      >"$tools/build.log" 2>&1; then
    cat "$tools/build.log" >&2
    exit 1
  fi
  status=0
  version=$("$tools/check-inputs" --print-version --program "$program" --guide "$guide" --license "$license" \
    --readme "$readme" --banner "$banner" 2>"$tools/check.log") || status=$?
  cat "$tools/check.log" >&2
  if [ $status -ne 0 ]; then
    echo "release-check: the inputs are not fit for a release" >&2
    exit 1
  fi
  record_head "$version" "$banner_note"
  record_warnings "$tools/check.log"
  if [ -n "${stop_line:-}" ]; then echo "$stop_line" >&2; exit 1; fi
  echo "release-check: the inputs are fit for a release; nothing was built"
  exit 0
fi

if [ -n "${RELEASE_DIR:-}" ]; then dir=$(from_here "$RELEASE_DIR"); else dir=$root/build-release; fi
check_release_folder "$dir" "$root"
claim_release_folder "$dir"
# One release at a time in a folder: a second would build in the same tree and remove the
# first's Setup.exe. The lock lasts as long as this script; what it starts does not hold it.
exec 9>>"$dir/$release_mark"
flock -n 9 || { echo "release: another release is running in $dir; wait for it to end, or name another RELEASE_DIR" >&2; exit 2; }
setup=$dir/Setup.exe log=$dir/release.log
# Nothing is left at Setup.exe unless the whole release succeeds; a fresh file every time, so
# an earlier signature never carries over. The folder is the release's: its files go.
rm -f -- "$setup" "$dir/SHA256SUMS" "$dir/release.txt" "$log"
trap 'status=$?; [ $status -eq 0 ] || rm -f -- "$setup" "$dir/SHA256SUMS" "$dir/release.txt"' EXIT
exec > >(tee -a -- "$log" 9>&-) 2> >(tee -a -- "$log" >&2 9>&-)
started=$(date +%s.%N)
seconds_since() { LC_ALL=C awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }'; }

echo "release: building in $dir"
# The configuration's and the build's output go to the log alone; the check's lines and the
# build's end are shown when they fail, its warnings in any case.
# Built with the project's settings alone: besides the compilers and their flags, a caller's
# build type and generator are left out, and the build type is the project's also in a folder
# an earlier run configured otherwise. The tools speak English, so that their warnings are
# found in the log.
build_env=(env -u CMAKE_BUILD_TYPE -u CMAKE_CONFIGURATION_TYPES -u CMAKE_GENERATOR -u CMAKE_GENERATOR_PLATFORM
  -u CMAKE_GENERATOR_TOOLSET LC_ALL=C "$root/buildtools/project-env.sh")
if ! "${build_env[@]}" cmake -S "$root" --preset cross -B "$dir" -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DORRINVALE_PROGRAM="$program" -DORRINVALE_GUIDE="$guide" -DORRINVALE_LICENSE="$license" \
    -DORRINVALE_README="$readme" -DORRINVALE_BANNER="$banner" >>"$log" 2>&1 9>&- ||
  ! "${build_env[@]}" cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target Setup smoke_install recorder \
    >>"$log" 2>&1 9>&-; then
  # Read whole before it is shown: what is shown goes to the log too.
  said=$(grep '^check-inputs: ' "$log") || said=$(tail -n 30 "$log")
  echo "$said" >&2
  echo "release: failed; no Setup.exe (the build's output is in $log)" >&2
  exit 1
fi
built_in=$(seconds_since "$started")
warned=$(grep '^check-inputs: warning' "$log") || true
[ -z "$warned" ] || echo "$warned" >&2
version=$("$dir/host/check-inputs" --print-version --program "$program" --guide "$guide" --license "$license" \
  --readme "$readme" --banner "$banner" 2>/dev/null)

unsigned_size=$(size "$setup")
unsigned_sum=$(sum "$setup")
signer=none timestamp=none fingerprint=
if [ -n "${SIGN_PKCS12:-}" ]; then
  signing=$("$root/buildtools/release/sign.sh" "$setup" "$SIGN_PKCS12" "${SIGN_PASSWORD_FILE:-}" 9>&-)
  echo "$signing"
  signer=$(sed -n 's/^sign: signer: //p' <<<"$signing")
  timestamp=$(sed -n 's/^sign: time-stamp: //p' <<<"$signing")
  fingerprint=$(sed -n 's/^sign: certificate SHA-256: //p' <<<"$signing")
fi

echo "release: installing the new Setup.exe under Wine"
# On a display of the bed's own, whatever DISPLAY names, as make pictures does.
if ! DISPLAY= "$root/tools/bed/winebed.sh" run "$dir" "$dir/tools/recorder/recorder.exe" \
    wine "$dir/tools/smoke/smoke_install.exe" "Z:$setup" "Z:$program" "Z:$guide" "Z:$license" "Z:$readme" 9>&-; then
  echo "release: the installation from $setup failed; no Setup.exe" >&2
  exit 1
fi

write_checksums "$dir"
{
  record_head "$version" "$banner_note"
  echo
  echo "Payloads (SZDD):"
  for payload in "Orrinvale.ex_ $program" "Guide.pd_ $guide"; do
    packed=$dir/Setup/payloads/${payload%% *}
    printf '  %-14s %10d bytes, %s of %d\n' "${payload%% *}" "$(size "$packed")" \
      "$(ratio "$(size "$packed")" "$(size "${payload#* }")")" "$(size "${payload#* }")"
  done
  echo
  record_setup "$setup" "$unsigned_size" "$unsigned_sum" "$signer" "$fingerprint" "$timestamp"
  echo
  echo "Build:"
  echo "  configured and built in $built_in s"
  record_warnings "$log"
} >"$dir/release.txt"
cat "$dir/release.txt"
echo "release: done in $(seconds_since "$started") s; $setup"
