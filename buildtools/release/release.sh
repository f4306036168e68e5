#!/usr/bin/env bash
# `make release`: Setup.exe around the product's files, built and checked by one installation
# under Wine in a build folder of the release's own, then published in the release folder with
# SHA256SUMS, release.txt and release.log; until then the folder keeps the release it had.
# `make release-check` (--check-only): the inputs checked and the record shown, nothing built.
# Every setting comes from the environment, as make passes its command line: PROGRAM, GUIDE,
# LICENSE and README (all required), BANNER (the project's own when not given), RELEASE_DIR
# (build-release in the source tree), JOBS, ALLOW_DIRTY, and SIGN_PKCS12, SIGN_PASSWORD_FILE,
# SIGN_TIMESTAMP_URL, SIGN_TIMESTAMP_TIMEOUT, SIGN_CA_FILE, SIGN_TSA_CA_FILE for signing. No
# setting is ever expanded or run: the paths reach the build as copies of the inputs under names
# of the release's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
# A caller's make hands its command line's settings to every make below it, which would
# expand them again: the builds here get none of it.
unset MAKEFLAGS MFLAGS MAKEOVERRIDES GNUMAKEFLAGS MAKELEVEL
check_only=
[ "${1:-}" != --check-only ] || check_only=1
. "$root/buildtools/release/caller.sh"
. "$root/buildtools/release/folder.sh"
. "$root/buildtools/release/record.sh"
. "$root/buildtools/release/steps.sh"
. "$root/buildtools/release/prove.sh"

missing=()
for setting in PROGRAM GUIDE LICENSE README; do
  [ -n "${!setting:-}" ] || missing+=("$setting=")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "release: ${missing[*]} not given; a release names every input: PROGRAM= GUIDE= LICENSE= README= [BANNER=]" >&2
  exit 2
fi

find_caller_folder
newline=$'\n'
# A path as given, taken from the folder the release was asked for in. A line break would end
# the path's line in release.txt: such a path is refused, as is a relative one where that
# folder is not known.
#   from_here SETTING PATH
from_here() {
  case $2 in
    *"$newline"*) echo "release: $1=$2: a path cannot hold a line break" >&2; exit 2 ;;
    /*) realpath -m -- "$2" ;;
    *)
      [ -n "$caller_folder" ] || {
        echo "release: $1=$2 is relative, and the folder make was started in is not known (make -C from a program of another folder): give $1= an absolute path" >&2
        exit 2
      }
      (cd -- "$caller_folder" && realpath -m -- "$2") ;;
  esac
}
program=$(from_here PROGRAM "$PROGRAM")
guide=$(from_here GUIDE "$GUIDE")
license=$(from_here LICENSE "$LICENSE")
readme=$(from_here README "$README")
if [ -n "${BANNER:-}" ]; then
  banner=$(from_here BANNER "$BANNER") banner_note="the one given (BANNER=)"
else
  banner=$root/Setup/resources/Banner.bmp banner_note="the project's own, which carries no version"
fi
if [ -n "${RELEASE_DIR:-}" ]; then dir=$(from_here RELEASE_DIR "$RELEASE_DIR"); else dir=$root/build-release; fi
for signing in SIGN_PKCS12 SIGN_PASSWORD_FILE SIGN_CA_FILE SIGN_TSA_CA_FILE; do
  if [ -n "${!signing:-}" ]; then
    resolved=$(from_here "$signing" "${!signing}")
    export "$signing=$resolved"
  fi
done
# The build folder lies in the source tree, whose path the build takes into its rules.
case $root in
  *[!-A-Za-z0-9\ /._+,=@~]*)
    echo "release: the source tree $root has a character the build cannot take in its path; clone it into a folder named with letters, digits, blanks and . _ - + , = @ ~" >&2
    exit 2 ;;
esac

# The signing settings, the PKCS#12 with its password and the CA files, before anything is built.
"$root/buildtools/release/sign.sh" --check "${SIGN_PKCS12:-}" "${SIGN_PASSWORD_FILE:-}" || exit 2

source_state "$root"
if [ "$source_changes" != none ] && [ "${ALLOW_DIRTY:-}" != 1 ]; then
  stop_line="release: the source tree has $source_changes ($source_commit); commit them, or release anyway with ALLOW_DIRTY=1"
  if [ -z "$check_only" ]; then echo "$stop_line" >&2; exit 2; fi
fi
compiler=i686-w64-mingw32-g++-posix
# Built with the project's settings alone: besides the compilers and their flags, a caller's
# build type and generator are left out, and the build type is the project's also in a folder
# an earlier run configured otherwise. The tools speak English, so that their warnings are
# found in the log.
build_env=(env -u CMAKE_BUILD_TYPE -u CMAKE_CONFIGURATION_TYPES -u CMAKE_GENERATOR -u CMAKE_GENERATOR_PLATFORM
  -u CMAKE_GENERATOR_TOOLSET LC_ALL=C "$root/buildtools/project-env.sh")
# The input check alone, in a tree of its own.
#   build_input_check TREE
build_input_check() {
  step "${build_env[@]}" cmake -S "$root" --preset host -B "$1" -DBUILD_TESTING=OFF &&
    step "${build_env[@]}" cmake --build "$1" --target check-inputs
}
input_check=(--program "$program" --guide "$guide" --license "$license" --readme "$readme" --banner "$banner")

if [ -n "$check_only" ]; then
  tools=$(mktemp -d)
  trap 'end_step "$tools"; rm -rf "$tools"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  echo "release-check: building the input check in a temporary folder"
  if ! build_input_check "$tools" >"$tools/build.log" 2>&1; then
    cat "$tools/build.log" >&2
    exit 1
  fi
  status=0
  step "$tools/check-inputs" --print-version "${input_check[@]}" >"$tools/version" 2>"$tools/check.log" || status=$?
  version=$(cat "$tools/version")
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

check_release_folder "$dir" "$root"
build=$(build_folder_of "$dir" "$root")
claim_release_folder "$dir"
# One release at a time in a folder and in its build folder. The locks last as long as this
# script; nothing it starts holds them.
exec 9>>"$dir/$release_mark"
flock -n 9 || { echo "release: another release is running in $dir; wait for it to end, or name another RELEASE_DIR" >&2; exit 2; }
mkdir -p -- "$build"
exec 8>>"$build/.lock"
flock -n 8 || { echo "release: another release is building in $build; wait for it to end" >&2; exit 2; }
printf 'The build folder of the releases into %s\n' "$dir" >"$build/release-folder.txt"
end_leftover_step "$build"
step_record=$build/.step
finish_publication "$dir"

# Everything printed goes to the build folder's log, published with the release or, when the
# release fails, put beside it as release-failed.log.
log=$build/release.log
rm -f -- "$log"
# The tees outlive a signal to the release's process group, so that the log gets its end too.
exec 3>&1 4>&2
exec > >(trap '' INT TERM HUP && exec tee -a -- "$log" 8>&- 9>&-)
tee_out=$!
exec 2> >(trap '' INT TERM HUP && exec tee -a -- "$log" >&4 8>&- 9>&-)
tee_err=$!
log_pipes=" $(readlink "/proc/$$/fd/1") $(readlink "/proc/$$/fd/2") "
close_log() {
  exec >&3 2>&4
  # A signal in a command with redirections leaves the copies that bash keeps of the log's
  # pipes open, and the tees end only once every copy is closed.
  local fd
  for fd in "/proc/$$/fd/"*; do
    case $log_pipes in *" $(readlink "$fd" 2>/dev/null) "*) eval "exec ${fd##*/}>&-" ;; esac
  done
  wait "$tee_out" "$tee_err" 2>/dev/null || true
}
published=
on_exit() {
  local status=$?
  trap '' INT TERM HUP
  end_step "$build"
  close_log
  if [ -z "$published" ] && [ -f "$log" ]; then
    local kept
    kept=$(mktemp -- "$dir/.$failed_log.XXXXXX") && cat -- "$log" >"$kept" && mv -f -- "$kept" "$dir/$failed_log"
    echo "release: failed; $dir keeps the release it had, and this run's log is $dir/$failed_log" >&2
  fi
  exit $status
}
trap on_exit EXIT
trap 'echo "release: interrupted" >&2; exit 130' INT
trap 'echo "release: terminated" >&2; exit 143' TERM
trap 'echo "release: hung up" >&2; exit 129' HUP
started=$(date +%s.%N)
seconds_since() { LC_ALL=C awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }'; }

echo "release: building in $build for $dir"
# The inputs checked where they are, before anything else is built, by the host tools' own
# tree, which the build then completes (its settings are the ones it configures there).
# Build folders of earlier releases kept the check in a tree of its own.
rm -rf -- "$build/input-check"
if ! build_input_check "$build/host" >>"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "release: the input check could not be built" >&2
  exit 1
fi
status=0
step "$build/host/check-inputs" --print-version "${input_check[@]}" >"$build/version" 2>"$build/check.log" ||
  status=$?
cat "$build/check.log" >&2
[ $status -eq 0 ] || { echo "release: the inputs are not fit for a release; nothing was built" >&2; exit 1; }
version=$(cat "$build/version")

# The build takes copies of the inputs under names of its own: no path given reaches CMake or
# make, and a copy is made anew only when its bytes differ, so an input changed to bytes of
# any time stamp is newer than all that was built from it.
staged=$build/inputs
mkdir -p -- "$staged"
stage() {
  local copy=$staged/$1
  cmp -s -- "$2" "$copy" 2>/dev/null && return 0
  rm -f -- "$copy" "$copy.new"
  cp -- "$2" "$copy.new"
  mv -f -- "$copy.new" "$copy"
}
stage program.exe "$program"
stage guide.pdf "$guide"
stage license.txt "$license"
stage readme.txt "$readme"
stage banner.bmp "$banner"
staged_program=$staged/program.exe staged_guide=$staged/guide.pdf staged_license=$staged/license.txt
staged_readme=$staged/readme.txt staged_banner=$staged/banner.bmp

# The configuration's and the build's output go to the log alone; the check's lines and the
# build's end are shown when they fail, its warnings in any case.
if ! step "${build_env[@]}" cmake -S "$root" --preset cross -B "$build" -DBUILD_TESTING=ON -DHOST_TOOLS_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DORRINVALE_PROGRAM="$staged_program" -DORRINVALE_GUIDE="$staged_guide" \
    -DORRINVALE_LICENSE="$staged_license" -DORRINVALE_README="$staged_readme" \
    -DORRINVALE_BANNER="$staged_banner" >>"$log" 2>&1 ||
  ! step "${build_env[@]}" cmake --build "$build" -j"${JOBS:-$(nproc)}" --target Setup smoke_install recorder \
    >>"$log" 2>&1; then
  # Read whole before it is shown: what is shown goes to the log too.
  said=$(grep '^check-inputs: ' "$log") || said=$(tail -n 30 "$log")
  echo "$said" >&2
  echo "release: the build failed (its output is in the log)" >&2
  exit 1
fi
built_in=$(seconds_since "$started")
# The build's own warnings; the check's were shown with the inputs' paths as given.
grep -v '^check-inputs: ' "$log" >"$build/build-warnings.log" || true
warned=$(grep -E '[Ww]arning: ' "$build/build-warnings.log") || true
[ -z "$warned" ] || echo "$warned" >&2

prove_setup "$build/Setup.exe" "$build/host" "$build/proof"

# The release is made in a folder of its own in the build folder: signed, installed and
# recorded there, and published only once all of it passed.
candidate=$build/release
rm -rf -- "$candidate"
mkdir -- "$candidate"
setup=$candidate/Setup.exe
cp -- "$build/Setup.exe" "$setup"
unsigned_size=$(size "$setup")
unsigned_sum=$(sum "$setup")
signer=none timestamp=none fingerprint=
if [ -n "${SIGN_PKCS12:-}" ]; then
  step "$root/buildtools/release/sign.sh" "$setup" "$SIGN_PKCS12" "${SIGN_PASSWORD_FILE:-}" >"$build/signing.out"
  cat "$build/signing.out"
  signer=$(sed -n 's/^sign: signer: //p' "$build/signing.out")
  timestamp=$(sed -n 's/^sign: time-stamp: //p' "$build/signing.out")
  fingerprint=$(sed -n 's/^sign: certificate SHA-256: //p' "$build/signing.out")
fi

echo "release: installing the new Setup.exe under Wine"
# On a display of the bed's own, whatever DISPLAY names, as make pictures does. A build folder
# new to this clone takes its Wine prefix from another of its build folders when one has it.
if ! DISPLAY= WINEBED_GOLDEN_FROM=$root/build-release-work step "$root/tools/bed/winebed.sh" run "$build" \
    "$build/tools/recorder/recorder.exe" wine "$build/tools/smoke/smoke_install.exe" "Z:$setup" \
    "Z:$staged_program" "Z:$staged_guide" "Z:$staged_license" "Z:$staged_readme"; then
  echo "release: the installation from the new Setup.exe failed" >&2
  exit 1
fi

write_checksums "$candidate"
{
  record_head "$version" "$banner_note"
  echo
  echo "Payloads (SZDD):"
  for payload in "Orrinvale.ex_ $staged_program" "Guide.pd_ $staged_guide"; do
    packed=$build/Setup/payloads/${payload%% *}
    printf '  %-14s %10d bytes, %s of %d\n' "${payload%% *}" "$(size "$packed")" \
      "$(ratio "$(size "$packed")" "$(size "${payload#* }")")" "$(size "${payload#* }")"
  done
  echo
  record_setup "$setup" "$unsigned_size" "$unsigned_sum" "$signer" "$fingerprint" "$timestamp"
  echo
  echo "Build:"
  echo "  configured and built in $built_in s"
  record_warnings "$build/check.log" "$build/build-warnings.log"
} >"$candidate/release.txt"
cat "$candidate/release.txt"
echo "release: done in $(seconds_since "$started") s; $dir/Setup.exe"

# Published as a whole: no interrupt is taken while the files are moved in.
trap '' INT TERM HUP
close_log
cp -- "$log" "$candidate/release.log"
publish "$dir" "$candidate"
published=1
