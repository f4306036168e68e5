# Loaded by the release tests: `make release` as a release engineer runs it, from a folder of
# their own with `make -C`, on a copy of this tree committed in a repository of its own, with
# a product other than the stand-ins (the large program, another PDF, a license of version
# 2.0.1, a banner made the README's way) kept in dist/ of that folder.
# CTest gives RELEASE_TEST_WORK (a folder of the test's own) and RELEASE_TEST_LARGE_PROGRAM.
bats_load_library bats-support
bats_load_library bats-assert

tests_dir=$(cd "$BATS_TEST_DIRNAME" && pwd)
tree_root=$(cd "$tests_dir/../../.." && pwd)
fixtures=$tree_root/tests/host/inputs/fixtures

# The test's folder: the engineer's dist/, a home and the copy of the tree at source/.
#   make_work   sets work and src
make_work() {
  rm -rf "$RELEASE_TEST_WORK"
  mkdir -p "$RELEASE_TEST_WORK"
  work=$(cd "$RELEASE_TEST_WORK" && pwd -P)
  src=$work/source
  mkdir "$work/dist" "$work/home" "$src"
  (cd "$tree_root" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$src"
  git -C "$src" init -q
  git -C "$src" add -A
  git -C "$src" -c user.name=Release -c user.email=release@invalid commit -q -m "The tree under test"
  cp "$RELEASE_TEST_LARGE_PROGRAM" "$work/dist/Orrinvale.exe"
  cp "$fixtures/good/Guide.pdf" "$fixtures/good/License.txt" "$fixtures/good/Readme.txt" "$work/dist/"
  # The README's banner recipe, which writes 0 pixels per metre.
  convert -size 561x150 gradient:navy-gold -type TrueColor BMP3:"$work/dist/Banner.bmp"
  export work src
}

# A bed of its own, whatever bed the test runs in; DISPLAY names one that does not exist,
# which the release must not use. MAKEFLAGS stays as the suite's make left it.
release_environment() {
  unset WINEBED_VIRTUAL_DISPLAY WINEPREFIX RELEASE_DIR
  export DISPLAY=:97
}

inputs=(PROGRAM=dist/Orrinvale.exe GUIDE=dist/Guide.pdf LICENSE=dist/License.txt README=dist/Readme.txt
  BANNER=dist/Banner.bmp)

# make ARGS in the source copy from the work folder; its output in out and err there.
release() { (cd "$work" && make -s -C "$src" "$@" >"$work/out" 2>"$work/err"); }

# The folder's every name, size, type, link and checksum, to see that a run touched nothing.
snapshot() {
  (cd "$1" && find . -printf '%p %s %y %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# The release's lines on its error output (make's own left out) are exactly $1.
assert_release_said() {
  local said
  said=$(grep -v '^make' "$work/err") || true
  assert_equal "$said" "$1"
}

# The build folder of release folder $1.
build_folder() {
  printf '%s/build-release-work/%s\n' "$src" "$(printf '%s' "$(realpath -m -- "$1")" | sha256sum | cut -c1-16)"
}

# A throwaway self-signed certificate in $work/signing, its PKCS#12 and its password.
make_signer() {
  local signing=$work/signing
  mkdir -p "$signing"
  printf 'throwaway-%s\n' "$RANDOM$$" >"$signing/password"
  openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Signer" -days 1 \
    -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null
  openssl pkcs12 -export -inkey "$signing/key.pem" -in "$signing/cert.pem" -out "$signing/cert.p12" \
    -passout "file:$signing/password"
}
sign=(SIGN_PKCS12=signing/cert.p12 SIGN_PASSWORD_FILE=signing/password SIGN_CA_FILE=signing/cert.pem)

# Processes that a release left running: any whose command line or Wine prefix lies in the
# test's folder.
left_running() {
  local proc pid
  for proc in /proc/[0-9]*; do
    pid=${proc#/proc/}
    [ "$pid" != $$ ] && [ "$pid" != "$BASHPID" ] || continue
    if tr '\0' '\n' <"$proc/cmdline" 2>/dev/null | grep -qF -- "$work/" ||
        tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qF -- "WINEPREFIX=$work/"; then
      echo "$pid $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)"
    fi
  done
}

# The build folders take most of the room: the releases' own files and logs stay for a look.
teardown_file() { rm -rf "$src/build-release-work"; }
