#!/usr/bin/env bash
# `make release`: Setup.exe around the product's files, in a build tree of its own, checked
# by one installation under Wine, with SHA256SUMS and release.txt beside it.
# Settings come from the environment (make passes its command line): PROGRAM, GUIDE,
# LICENSE, README, BANNER (each falls back to the stand-in's when not given), RELEASE_DIR
# (build-release), JOBS, and SIGN_PKCS12, SIGN_PASSWORD_FILE, SIGN_TIMESTAMP_URL,
# SIGN_CA_FILE for signing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$(pwd)
dir=${RELEASE_DIR:-build-release}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ "$dir" = "$root/build" ] || [ "$dir" = "$root" ]; then
  echo "release: RELEASE_DIR=$dir is the everyday build tree; a release builds in a tree of its own" >&2
  exit 2
fi

# A given path is taken relative to where make was started.
given() { [ -n "${!1:-}" ] && (cd "$here" && realpath -m -- "${!1}"); true; }
program=$(given PROGRAM)
guide=$(given GUIDE); guide=${guide:-$root/product/guide/Guide.pdf}
license=$(given LICENSE); license=${license:-$root/Setup/resources/License.txt}
readme=$(given README); readme=${readme:-$root/Setup/resources/Readme.txt}
banner=$(given BANNER); banner=${banner:-$root/Setup/resources/Banner.bmp}
if [ -n "${SIGN_PKCS12:-}${SIGN_PASSWORD_FILE:-}" ]; then
  [ -n "${SIGN_PKCS12:-}" ] && [ -n "${SIGN_PASSWORD_FILE:-}" ] ||
    { echo "release: signing needs both SIGN_PKCS12= and SIGN_PASSWORD_FILE=" >&2; exit 2; }
fi

setup=$dir/Setup.exe
# Nothing is left at Setup.exe unless the whole release succeeds; a fresh link every time,
# so an earlier signature never carries over.
rm -f "$setup" "$dir/SHA256SUMS" "$dir/release.txt"
trap 'status=$?; [ $status -eq 0 ] || rm -f "$setup" "$dir/SHA256SUMS" "$dir/release.txt"' EXIT
started=$(date +%s.%N)

log=$dir/release.log
echo "release: building in $dir"
if ! cmake -S "$root" -B "$dir" -DBUILD_TESTING=ON -DORRINVALE_PROGRAM="$program" -DORRINVALE_GUIDE="$guide" \
    -DORRINVALE_LICENSE="$license" -DORRINVALE_README="$readme" -DORRINVALE_BANNER="$banner" >"$log" 2>&1; then
  grep '^check-inputs: ' "$log" >&2 || cat "$log" >&2
  echo "release: failed; no Setup.exe (the configuration's output is in $log)" >&2
  exit 1
fi
if ! cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target Setup smoke_install recorder >>"$log" 2>&1; then
  # The check's own lines say what to fix; anything else, the build's end.
  grep '^check-inputs: ' "$log" >&2 || tail -n 30 "$log" >&2
  echo "release: failed; no Setup.exe (the build's output is in $log)" >&2
  exit 1
fi
grep '^check-inputs: warning' "$log" >&2 || true
program=${program:-$dir/product/program/Orrinvale.exe}

resources=$((16#$(i686-w64-mingw32-objdump -h "$setup" | awk '$2 == ".rsrc" { print $3 }')))
stub=$(($(stat -c %s "$setup") - resources))

signed=no
if [ -n "${SIGN_PKCS12:-}" ]; then
  "$root/buildtools/release/sign.sh" "$setup" "$SIGN_PKCS12" "$SIGN_PASSWORD_FILE"
  signed=yes
fi

echo "release: installing the new Setup.exe under Wine"
if ! "$root/tools/bed/winebed.sh" run "$dir" "$dir/tools/recorder/recorder.exe" \
    wine "$dir/tools/smoke/smoke_install.exe" "Z:$setup" "Z:$program" "Z:$guide" "Z:$license" "Z:$readme"; then
  echo "release: the installation from $setup failed; no Setup.exe" >&2
  exit 1
fi

(cd "$dir" && sha256sum Setup.exe "$program" "$guide" "$license" "$readme" "$banner") >"$dir/SHA256SUMS"
size() { stat -c %s "$1"; }
sum() { sha256sum "$1" | cut -d' ' -f1; }
ratio() { awk -v c="$1" -v o="$2" 'BEGIN { printf "%.1f%%", 100 * c / o }'; }
version=$(head -n 1 "$license" | tr -d '\r' | cut -c 22-)
{
  echo "OrrinvaleRostermind $version"
  echo
  echo "Inputs:"
  for input in "PROGRAM $program" "GUIDE $guide" "LICENSE $license" "README $readme" "BANNER $banner"; do
    file=${input#* }
    printf '  %-8s %10d bytes  %s  %s\n' "${input%% *}" "$(size "$file")" "$(sum "$file")" "$file"
  done
  echo
  echo "Payloads (SZDD):"
  for payload in "Orrinvale.ex_ $program" "Guide.pd_ $guide"; do
    packed=$dir/Setup/payloads/${payload%% *}
    printf '  %-14s %10d bytes, %s of %d\n' "${payload%% *}" "$(size "$packed")" \
      "$(ratio "$(size "$packed")" "$(size "${payload#* }")")" "$(size "${payload#* }")"
  done
  echo
  echo "Setup.exe:"
  printf '  %-14s %10d bytes  %s\n' "size" "$(size "$setup")" "$(sum "$setup")"
  printf '  %-14s %10d bytes\n' "resources" "$resources" "stub" "$stub"
  echo "  signed         $signed"
} >"$dir/release.txt"
cat "$dir/release.txt"
echo "release: done in $(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s; $setup"
