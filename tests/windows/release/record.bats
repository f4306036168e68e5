#!/usr/bin/env bats
# What release.txt and SHA256SUMS record, each figure against its definition: the source's
# commit and changes (untracked files too, whatever Git shows), the Debian packages of the
# tools, the inputs, Setup.exe and its parts unsigned and signed, and the checksum file by the
# bare name. record.sh is read as release.sh reads it, on a Git tree of the test's own and on
# copies of the build's Setup.exe (SETUP_EXE from the environment).

bats_require_minimum_version 1.5.0
bats_load_library bats-support
bats_load_library bats-assert
load timestamp-service

fixtures=$BATS_TEST_DIRNAME/../../host/inputs/fixtures/good

setup_file() {
  export WORK="$BATS_FILE_TMPDIR"
  cd "$WORK"
  mkdir tree
  git -C tree init -q
  printf 'int main() { return 0; }\n' >tree/main.cpp
  printf 'notes\n' >"tree/a note.txt"
  printf 'build/\n' >tree/.gitignore
  git -C tree add -A
  git -C tree -c user.name=Test -c user.email=test@invalid commit -q -m "A tree"

  # Setup.exe signed and time-stamped as a release does it.
  openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Signer" -days 1 \
    -keyout key.pem -out cert.pem 2>/dev/null
  openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout pass:
  start_timestamp_service service
  cp "$SETUP_EXE" Signed.exe
  SIGN_CA_FILE=cert.pem SIGN_TSA_CA_FILE=service/ca.pem SIGN_TIMESTAMP_URL=$(cat service/url) \
    "$BATS_TEST_DIRNAME/../../../buildtools/release/sign.sh" Signed.exe cert.p12 >signing.out 2>&1
}

teardown_file() {
  stop_timestamp_service "$WORK/service"
}

setup() {
  cd "$WORK"
  . "$BATS_TEST_DIRNAME/../../../buildtools/release/record.sh"
  rm -rf work-tree
  cp -a tree work-tree
  root=$WORK/work-tree
  compiler=i686-w64-mingw32-g++-posix
  program=$fixtures/Program.exe guide=$fixtures/Guide.pdf license=$fixtures/License.txt
  readme=$fixtures/Readme.txt banner=$BATS_TEST_DIRNAME/../../../Setup/resources/Banner.bmp
}

# The record's head for the work tree as it stands.
head_of_tree() {
  source_state "$root"
  run -0 record_head 2.0.1 "the one given (BANNER=)"
}

# The value a line of the record gives after its label, which takes the first 15 columns.
value_of() {
  awk -v label="$1" 'substr($0, 1, 2) == "  " && substr($0, 3, 1) != " " {
    name = substr($0, 3, 15); sub(/ +$/, "", name); value = substr($0, 18); sub(/^ +/, "", value)
    if (name == label) print value }' <<<"$output"
}

# The size of a file's .rsrc section (its VirtualSize, the resources without the padding to the
# file's alignment), from its PE section table.
resources_of() {
  python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections, optional = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
for i in range(sections):
    at = pe + 24 + optional + 40 * i
    if data[at:at + 8].rstrip(b"\0") == b".rsrc":
        print(struct.unpack_from("<I", data, at + 8)[0])
EOF
}

@test "a clean tree records its commit and no changes" {
  head_of_tree
  assert_equal "$(value_of commit)" "$(git -C "$root" rev-parse HEAD)"
  assert_equal "$(value_of changes)" none
  refute_line --partial "changed files"
}

@test "an untracked file is a change, listed" {
  printf 'new\n' >"$root/new.cpp"
  head_of_tree
  assert_equal "$(value_of changes)" "uncommitted changes"
  assert_line "    untracked  new.cpp"
}

@test "an untracked file is a change also where Git is told not to show untracked files" {
  git -C "$root" config status.showUntrackedFiles no
  printf 'new\n' >"$root/new.cpp"
  head_of_tree
  assert_equal "$(value_of changes)" "uncommitted changes"
  assert_line "    untracked  new.cpp"
}

@test "an ignored file is no change" {
  mkdir "$root/build"
  printf 'object\n' >"$root/build/main.o"
  head_of_tree
  assert_equal "$(value_of changes)" none
}

@test "a staged change is a change" {
  printf 'int main() { return 1; }\n' >"$root/main.cpp"
  git -C "$root" add main.cpp
  head_of_tree
  assert_line "    modified   main.cpp"
}

@test "changed, deleted and untracked files are listed in the order of their paths" {
  printf 'changed\n' >>"$root/main.cpp"
  rm "$root/a note.txt"
  printf 'new\n' >"$root/b new.txt"
  head_of_tree
  run grep '^    ' <<<"$output"
  assert_output "    deleted    a note.txt
    untracked  b new.txt
    modified   main.cpp"
}

@test "the changes' SHA-256 is that of sha256sum's lines over the changed files still present" {
  printf 'changed\n' >>"$root/main.cpp"
  rm "$root/a note.txt"
  printf 'new\n' >"$root/b new.txt"
  head_of_tree
  expected=$(python3 - "$root" <<'EOF'
import hashlib, os, sys
root = sys.argv[1]
lines = ""
for path in sorted(["b new.txt", "main.cpp"]):
    with open(os.path.join(root, path), "rb") as f:
        lines += hashlib.sha256(f.read()).hexdigest() + "  " + path + "\n"
print(hashlib.sha256(lines.encode()).hexdigest())
EOF
)
  assert_equal "$(value_of 'changed files')" "SHA-256 $expected"
}

@test "the changes' SHA-256 follows their contents" {
  printf 'one\n' >"$root/new.cpp"
  head_of_tree
  first=$(value_of 'changed files')
  printf 'two\n' >"$root/new.cpp"
  head_of_tree
  [ "$(value_of 'changed files')" != "$first" ]
}

@test "a release with ALLOW_DIRTY=1 says so beside its changes" {
  printf 'new\n' >"$root/new.cpp"
  ALLOW_DIRTY=1
  head_of_tree
  assert_equal "$(value_of changes)" "uncommitted changes (released with ALLOW_DIRTY=1)"
}

@test "a folder outside Git records its commit and changes as unknown" {
  rm -rf "$root/.git"
  head_of_tree
  assert_equal "$(value_of commit)" "unknown (not a Git work tree)"
  assert_equal "$(value_of changes)" unknown
}

@test "each tool is recorded by its Debian package and that package's version" {
  head_of_tree
  host=$(dpkg-query -S "$(readlink -f "$(command -v c++)")" | sed 's/: .*//')
  for row in "compiler|g++-mingw-w64-i686-posix" "mingw-w64|mingw-w64-i686-dev" \
      "binutils|binutils-mingw-w64-i686" "windres|binutils-mingw-w64-i686" "CMake|cmake" \
      "host compiler|$host" "osslsigncode|osslsigncode" "Wine|wine"; do
    package=${row#*|}
    assert_equal "${row%%|*}: $(value_of "${row%%|*}")" "${row%%|*}: $package $(dpkg-query -W -f='${Version}' "$package")"
  done
}

@test "each input is recorded by its size, SHA-256 and path" {
  head_of_tree
  for row in "PROGRAM|$program" "GUIDE|$guide" "LICENSE|$license" "README|$readme" "BANNER|$banner"; do
    file=${row#*|}
    assert_line "$(printf '  %-8s %10d bytes  %s  %s' "${row%%|*}" "$(stat -c %s "$file")" \
      "$(sha256sum <"$file" | cut -d' ' -f1)" "$file")"
  done
}

@test "an unsigned Setup.exe: its size and SHA-256, the stub and the resources adding up to it" {
  size=$(stat -c %s "$SETUP_EXE")
  resources=$(resources_of "$SETUP_EXE")
  run -0 record_setup "$SETUP_EXE" "$size" "$(sha256sum <"$SETUP_EXE" | cut -d' ' -f1)" none "" none
  assert_equal "$(value_of size)" "$size bytes  $(sha256sum <"$SETUP_EXE" | cut -d' ' -f1)"
  assert_equal "$(value_of resources)" "$resources bytes"
  assert_equal "$(value_of stub)" "$((size - resources)) bytes"
  assert_equal "$(value_of signature)" "0 bytes"
  assert_equal "$(value_of signer)" none
  assert_equal "$(value_of time-stamp)" none
  refute_line --partial "unsigned"
  refute_line --partial "time-stamp URL"
}

@test "a signed Setup.exe: the signed and the unsigned SHA-256, the certificate, the time-stamp and its URL" {
  size=$(stat -c %s "$SETUP_EXE")
  SIGN_TIMESTAMP_URL=$(cat service/url)
  run -0 record_setup Signed.exe "$size" "$(sha256sum <"$SETUP_EXE" | cut -d' ' -f1)" \
    "$(sed -n 's/^sign: signer: //p' signing.out)" "$(sed -n 's/^sign: certificate SHA-256: //p' signing.out)" \
    "$(sed -n 's/^sign: time-stamp: //p' signing.out)"
  signed=$(stat -c %s Signed.exe)
  resources=$(resources_of Signed.exe)
  assert_equal "$(value_of size)" "$signed bytes  $(sha256sum <Signed.exe | cut -d' ' -f1)"
  assert_equal "$(value_of unsigned)" "$(sha256sum <"$SETUP_EXE" | cut -d' ' -f1)"
  assert_equal "$(value_of stub)" "$((size - resources)) bytes"
  assert_equal "$(value_of resources)" "$resources bytes"
  assert_equal "$(value_of signature)" "$((signed - size)) bytes"
  assert_equal "$(value_of certificate)" "$(openssl x509 -outform DER -in cert.pem | sha256sum | cut -d' ' -f1) (SHA-256)"
  assert_equal "$(value_of signer)" "/CN=OrrinvaleRostermind Test Signer"
  assert_equal "$(value_of time-stamp)" \
    "$(osslsigncode verify -CAfile cert.pem -TSA-CAfile service/ca.pem -in Signed.exe | sed -n 's/^[[:space:]]*Timestamp time: *//p' | head -n 1)"
  assert_equal "$(value_of 'time-stamp URL')" "$(cat service/url)"
}

@test "SHA256SUMS names Setup.exe by its bare name" {
  cd "$BATS_TEST_TMPDIR"
  mkdir release
  cp "$SETUP_EXE" release/Setup.exe
  write_checksums "$BATS_TEST_TMPDIR/release"
  assert_equal "$(cat release/SHA256SUMS)" "$(sha256sum <"$SETUP_EXE" | cut -d' ' -f1)  Setup.exe"
}

@test "SHA256SUMS checks in a folder of its own once the release's folder is gone" {
  cd "$BATS_TEST_TMPDIR"
  mkdir release published
  cp "$SETUP_EXE" release/Setup.exe
  write_checksums "$BATS_TEST_TMPDIR/release"
  cp release/Setup.exe release/SHA256SUMS published/
  rm -rf release
  cd published
  run -0 sha256sum -c SHA256SUMS
  assert_output "Setup.exe: OK"
}

@test "a ratio has one decimal and a point whatever the locale" {
  LC_ALL=ru_RU.UTF-8 run -0 ratio 1 3
  assert_output "33.3%"
}

@test "each warning is recorded once, and none as none" {
  printf 'check-inputs: warning: LICENSE= / ORRINVALE_LICENSE: x: it will be cut\nother\n' >one.log
  cp one.log two.log
  run -0 record_warnings one.log two.log
  assert_output "
Warnings:
  check-inputs: warning: LICENSE= / ORRINVALE_LICENSE: x: it will be cut"
  printf 'nothing\n' >quiet.log
  run -0 record_warnings quiet.log
  assert_output "
Warnings:
  none"
}
