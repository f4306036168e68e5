# A good release and what it publishes; reruns into the same folder that ship what changed;
# failures of every kind that leave the release as it was, with their log beside it.
load release-helpers
load timestamp-service

setup_file() {
  release_environment
  make_work
  # The folder's name holds a quote, blanks and what a shell would run.
  export dir="$work/o'brien \`touch pwned\` x"
  mkdir -p "$dir"
  echo "Made by an earlier release." >"$dir/.release-folder"
  # What a release that built in its folder left there.
  mkdir -p "$dir/wine/golden" "$dir/Setup"
  echo "an earlier release's cache" >"$dir/CMakeCache.txt"
  # Someone has made a link at release.log to a file of theirs.
  echo "someone's own file" >"$work/victim"
  ln -s "$work/victim" "$dir/release.log"
  # Left in the engineer's environment: a build type, compiler flags and a locale that writes
  # decimal commas, none of which reach the build or the record.
  local started
  started=$(date +%s.%N)
  CMAKE_BUILD_TYPE=Debug CFLAGS=-fno-omit-frame-pointer CXXFLAGS=-fno-omit-frame-pointer LC_ALL=ru_RU.UTF-8 \
    release release "${inputs[@]}" RELEASE_DIR="$dir" || { cat "$work/out" "$work/err" >&3; return 1; }
  echo "# a release in a new folder: $(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s" >&3
  cp "$work/out" "$work/first.out"
  started=$(date +%s.%N)
  release release "${inputs[@]}" RELEASE_DIR="$dir" || { cat "$work/out" "$work/err" >&3; return 1; }
  echo "# again in the same folder, the same inputs: $(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s" >&3
  make_signer
}

setup() {
  release_environment
  record=$dir/release.txt
  build=$(build_folder "$dir")
}

# The release folder's files but a failed run's log.
published() { snapshot "$dir" | grep -v 'release-failed\.log'; }

@test "the release folder holds the four published files and its mark, nothing an earlier build left" {
  run ls -A "$dir"
  assert_output "$(printf '%s\n' .release-folder SHA256SUMS Setup.exe release.log release.txt)"
}

@test "the build tree and the Wine prefix are in the build folder of the release's own" {
  assert [ -f "$build/CMakeCache.txt" ]
  assert [ -d "$build/wine/golden/drive_c" ]
  assert grep -qxF "The build folder of the releases into $dir" "$build/release-folder.txt"
}

@test "the host tools are built without their tests" {
  assert [ -x "$build/host/check-inputs" ]
  assert [ ! -e "$build/host/tests" ]
}

@test "the environment's build type, flags and locale do not reach the build" {
  local setting
  for setting in 'CMAKE_BUILD_TYPE:STRING=MinSizeRel' 'CMAKE_C_FLAGS:STRING=' 'CMAKE_CXX_FLAGS:STRING='; do
    grep -qxF -- "$setting" "$build/CMakeCache.txt" || fail "the environment reached the build: not $setting"
  done
}

@test "the folder's name is not run as a command" {
  run find "$work" -name pwned
  assert_output ""
}

@test "the release writes no file through a link at release.log" {
  assert_equal "$(cat "$work/victim")" "someone's own file"
  assert [ ! -L "$dir/release.log" ]
}

@test "the release installed what it built" {
  assert grep -q "^smoke install: installed into" "$work/first.out"
}

@test "release.txt records the source, the tools, the inputs and the parts of Setup.exe" {
  local line tool input
  for line in 'OrrinvaleRostermind 2.0.1' "  commit         $(git -C "$src" rev-parse HEAD)" '  changes        none' \
      '  The banner is the one given (BANNER=).' '  signer         none' '  time-stamp     none'; do
    grep -qxF -- "$line" "$record" || fail "release.txt lacks \"$line\""
  done
  for tool in compiler binutils windres osslsigncode Wine; do
    grep -E "^  $tool +" "$record" | grep -qv 'not installed' || fail "release.txt does not give the $tool's version"
  done
  for input in Orrinvale.exe Guide.pdf License.txt Readme.txt Banner.bmp; do
    grep -qF "$(sha256sum "$work/dist/$input" | cut -d' ' -f1)  $work/dist/$input" "$record" ||
      fail "release.txt does not give $input's SHA-256"
  done
  assert grep -qE '^  configured and built in [0-9.]+ s$' "$record"
}

@test "the stub, the resources and the signature add up to Setup.exe" {
  field() { awk -v name="$1" '$1 == name { print $2 }' "$record"; }
  assert_equal "$(($(field stub) + $(field resources) + $(field signature)))" "$(stat -c %s "$dir/Setup.exe")"
}

@test "SHA256SUMS checks beside a copy of Setup.exe" {
  mkdir -p "$work/publish"
  cp "$dir/Setup.exe" "$dir/SHA256SUMS" "$work/publish/"
  run bash -c 'cd "$1" && sha256sum --quiet -c SHA256SUMS' - "$work/publish"
  assert_success
}

@test "release.log holds what the release printed and the build's output" {
  local printed
  for printed in "release: building in $build for $dir" "smoke install: installed into" "OrrinvaleRostermind 2.0.1" \
      "Built target Setup" "release: Setup.exe carries the inputs byte for byte"; do
    grep -qF -- "$printed" "$dir/release.log" || fail "release.log lacks \"$printed\""
  done
}

@test "the release proves from Setup.exe itself that it carries each input" {
  assert grep -qx 'release: Setup.exe carries the inputs byte for byte (its texts, its banner as normalised, and its payloads expanded)' "$work/out"
}

@test "two release folders of one clone never share a build folder; the second copies the first's prefix" {
  local other=$work/other
  run release release "${inputs[@]}" RELEASE_DIR="$other"
  assert_success
  assert [ "$(build_folder "$other")" != "$build" ]
  assert grep -qxF "The build folder of the releases into $other" "$(build_folder "$other")/release-folder.txt"
  assert grep -qxF "The build folder of the releases into $dir" "$build/release-folder.txt"
  assert grep -qxF "winebed: the Wine prefix copied from $build/wine/golden" "$work/out"
  assert [ -d "$(build_folder "$other")/wine/golden/drive_c" ]
}

# Each failure: the row's settings, then the line it must give.
@test "a failed release of any kind leaves the release byte-identical, and its log beside it" {
  printf 'not-the-password\n' >"$work/signing/wrong"
  mkdir -p "$work/lower"
  cp "$work"/dist/* "$work/lower/"
  sed -i '1s/^OrrinvaleRostermind V/OrrinvaleRostermind v/' "$work/lower/License.txt"
  local closed
  closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  local before row failures=() settings said
  before=$(published)
  for row in "LICENSE=lower/License.txt|check-inputs: error: LICENSE= / ORRINVALE_LICENSE: $work/lower/License.txt" \
      "SIGN_PASSWORD_FILE=signing/wrong|sign: SIGN_PKCS12=$work/signing/cert.p12: the password in SIGN_PASSWORD_FILE=$work/signing/wrong does not open it" \
      "SIGN_PKCS12=signing/missing.p12|sign: SIGN_PKCS12=$work/signing/missing.p12: no such readable file" \
      "SIGN_TIMESTAMP_URL=http://127.0.0.1:$closed/|sign: the time-stamping service at http://127.0.0.1:$closed/"; do
    rm -f "$dir/release-failed.log"
    IFS=' ' read -r -a settings <<<"${row%%|*}"
    said=${row#*|}
    if release release "${inputs[@]}" RELEASE_DIR="$dir" "${sign[@]}" "${settings[@]}"; then
      failures+=("${row%%|*} made a release")
    elif ! grep -qF -- "$said" "$work/err"; then
      failures+=("${row%%|*} did not say \"$said\": $(cat "$work/err")")
    elif [ "$(published)" != "$before" ]; then
      failures+=("${row%%|*} changed the release")
    fi
  done
  assert_equal "$(printf '%s\n' "${failures[@]}")" ""
  # The last run got far enough to have a log: it lies beside the release.
  assert grep -qF "sign: the time-stamping service at http://127.0.0.1:$closed/" "$dir/release-failed.log"
}

@test "a Setup.exe whose resource is not its input is not published, naming the input" {
  local before offset
  before=$(published)
  # A byte of the license text changed in the build's Setup.exe, which is then newer than all
  # it was built from: the build takes it for up to date.
  offset=$(grep -obaF 'OrrinvaleRostermind V2.0.1' "$build/Setup.exe" | head -n 1 | cut -d: -f1)
  printf 'W' | dd of="$build/Setup.exe" bs=1 seek="$offset" conv=notrunc 2>/dev/null
  touch "$build/Setup.exe"
  run release release "${inputs[@]}" RELEASE_DIR="$dir"
  cp "$build/release.log" "$work/planted.log"
  assert_failure
  assert grep -qxF "release: the built Setup.exe does not carry LICENSE=$work/dist/License.txt: its resource differs from the file; nothing is published" "$work/err"
  assert_equal "$(published)" "$before"
  rm "$build/Setup.exe"
}

@test "a rerun after every input changed to bytes of an older time stamp ships the new bytes" {
  mkdir -p "$work/new"
  cp "$RELEASE_TEST_OTHER_PROGRAM" "$work/new/Orrinvale.exe"
  printf '%%PDF-1.4\n%% another guide\n%%%%EOF\n' >"$work/new/Guide.pdf"
  sed '1s/V2\.0\.1/V2.0.2/' "$work/dist/License.txt" >"$work/new/License.txt"
  { cat "$work/dist/Readme.txt"; printf 'Another line.\r\n'; } >"$work/new/Readme.txt"
  convert -size 561x150 gradient:green-white -type TrueColor BMP3:"$work/new/Banner.bmp"
  touch -d 2001-01-01 "$work"/new/*
  cp -p "$work"/new/* "$work/dist/"
  run release release "${inputs[@]}" RELEASE_DIR="$dir"
  assert_success
  assert grep -qx 'OrrinvaleRostermind 2.0.2' "$record"
  local input
  for input in Orrinvale.exe Guide.pdf License.txt Readme.txt Banner.bmp; do
    grep -qF "$(sha256sum "$work/new/$input" | cut -d' ' -f1)  $work/dist/$input" "$record" ||
      fail "release.txt does not give the new $input's SHA-256"
  done
  # The banner read back from the published file: the new one's pixels.
  "$build/host/pe-resource" "$dir/Setup.exe" 2 103 "$work/banner.dib"
  assert cmp -s <(tail -c +41 "$work/banner.dib") <(tail -c +55 "$work/new/Banner.bmp")
}

@test "a publication cut short is finished by the next run once complete, and undone otherwise" {
  local before
  before=$(published)
  mkdir "$dir/.publishing"
  echo "cut short" >"$dir/.publishing/Setup.exe"
  run release release "${inputs[@]}" RELEASE_DIR="$dir" LICENSE=missing.txt
  assert_failure
  assert_equal "$(published)" "$before"
  assert [ ! -e "$dir/.publishing" ]
  mkdir "$dir/.publishing"
  cp "$dir/release.txt" "$dir/release.log" "$dir/.publishing/"
  echo "the new one" >"$dir/.publishing/Setup.exe"
  (cd "$dir/.publishing" && sha256sum Setup.exe >SHA256SUMS)
  touch "$dir/.publishing/complete"
  run release release "${inputs[@]}" RELEASE_DIR="$dir" LICENSE=missing.txt
  assert_failure
  assert_equal "$(cat "$dir/Setup.exe")" "the new one"
  run bash -c 'cd "$1" && sha256sum --quiet -c SHA256SUMS' - "$dir"
  assert_success
  assert [ ! -e "$dir/.publishing" ]
}

@test "a signed release time-stamped by a service that answers verifies" {
  start_timestamp_service "$work/service"
  release release "${inputs[@]}" RELEASE_DIR="$dir" "${sign[@]}" SIGN_TIMESTAMP_URL="$(cat "$work/service/url")" \
    SIGN_TSA_CA_FILE=service/ca.pem || { stop_timestamp_service "$work/service"; cat "$work/err"; fail "the time-stamped release failed"; }
  stop_timestamp_service "$work/service"
  assert grep -qx '  signer         /CN=OrrinvaleRostermind Test Signer' "$record"
  assert grep -qE '^  time-stamp     [A-Z][a-z]{2} +[0-9]+ [0-9:]{8} [0-9]{4} GMT$' "$record"
  run osslsigncode verify -CAfile "$work/signing/cert.pem" -TSA-CAfile "$work/service/ca.pem" -in "$dir/Setup.exe"
  assert_success
  assert_line 'Timestamp Server Signature verification: ok'
  run bash -c 'cd "$1" && sha256sum --quiet -c SHA256SUMS' - "$dir"
  assert_success
  assert [ ! -e "$dir/release-failed.log" ]
}
