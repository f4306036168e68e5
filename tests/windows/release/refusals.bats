# make release and make release-check refusing what they cannot take, with one line and
# before anything is built, and taking relative paths from the folder they were asked in.
load release-helpers

setup_file() {
  release_environment
  make_work
  mkdir "$work/engineer"
  for name in Setup.exe SHA256SUMS release.txt Makefile; do
    echo "the engineer's own $name" >"$work/engineer/$name"
  done
  ln -s "$src" "$work/link-to-source"
  make_signer
}

setup() { release_environment; }

@test "every missing setting is named in one line, and nothing is made" {
  run release release PROGRAM=dist/Orrinvale.exe LICENSE=dist/License.txt RELEASE_DIR=never
  assert_failure
  assert_release_said "release: GUIDE= README= not given; a release names every input: PROGRAM= GUIDE= LICENSE= README= [BANNER=]"
  assert [ ! -e "$work/never" ]
}

@test "folders that are not the release's own are refused, untouched" {
  mkdir -p "$src/Setup/resources/out"
  local row folder real before failures=()
  for row in "engineer|holds files that no release made (it has no .release-folder)" \
      "link-to-source|is the source tree" "/|is the root folder" "home|is the home folder" \
      "source/Setup/resources/out|is inside the source tree (only its build-release/ is a release's)" \
      "source/build-release-work|is inside the source tree (only its build-release/ is a release's)"; do
    folder=${row%%|*}
    real=$(cd "$work" && realpath -m -- "$folder")
    before=
    [ "$real" = / ] || [ ! -e "$real" ] || before=$(snapshot "$real")
    if HOME=$work/home release release "${inputs[@]}" RELEASE_DIR="$folder"; then
      failures+=("RELEASE_DIR=$folder made a release")
    elif [ "$(grep -v '^make' "$work/err")" != "release: RELEASE_DIR=$real ${row#*|}; name a new or empty folder, or one an earlier release made" ]; then
      failures+=("RELEASE_DIR=$folder: $(cat "$work/err")")
    elif [ "$real" != / ] && [ -e "$real" ] && [ "$(snapshot "$real")" != "$before" ]; then
      failures+=("RELEASE_DIR=$folder was touched")
    fi
  done
  rmdir "$src/Setup/resources/out"
  assert_equal "$(printf '%s\n' "${failures[@]}")" ""
}

@test "a tree with changes stops a release" {
  echo "a change" >>"$src/README.md"
  run release release "${inputs[@]}" RELEASE_DIR=never
  git -C "$src" checkout -q README.md
  assert_failure
  assert_release_said "release: the source tree has uncommitted changes ($(git -C "$src" rev-parse HEAD)); commit them, or release anyway with ALLOW_DIRTY=1"
  assert [ ! -e "$work/never" ]
}

@test "the check-only run of a tree with changes says so with ALLOW_DIRTY=1" {
  echo "a change" >>"$src/README.md"
  run release release-check "${inputs[@]}" ALLOW_DIRTY=1
  git -C "$src" checkout -q README.md
  assert_success
  assert grep -qx '  changes        uncommitted changes (released with ALLOW_DIRTY=1)' "$work/out"
}

@test "the check-only run gives the version and the record, and builds nothing" {
  run release release-check "${inputs[@]}"
  assert_success
  assert grep -qx 'OrrinvaleRostermind 2.0.1' "$work/out"
  assert grep -qx '  changes        none' "$work/out"
  assert grep -q 'nothing was built$' "$work/out"
  assert [ ! -e "$src/build-release" ]
  assert [ ! -e "$src/build-release-work" ]
  assert [ ! -e "$work/never" ]
}

@test "inputs kept in dist/ of the clone, as the README shows them, are no change of the source" {
  mkdir -p "$src/dist"
  cp "$work"/dist/* "$src/dist/"
  run bash -c 'cd "$0" && make -s release-check "$@" >"$1/out" 2>"$1/err"' "$src" "$work" "${inputs[@]}" \
    RELEASE_DIR=never
  assert_success
  assert grep -qx '  changes        none' "$work/out"
  assert grep -qF "$src/dist/License.txt" "$work/out"
}

@test "a line break in a path is refused with one line, and nothing is made" {
  run release release "${inputs[@]}" RELEASE_DIR="$work/a"$'\n'"b"
  assert_failure
  assert_release_said "release: RELEASE_DIR=$work/a"$'\n'"b: a path cannot hold a line break"
  assert [ ! -e "$work/a" ]
}

@test "a relative path given through a parent makefile is taken from the folder that makefile ran in" {
  # The parent's dist/ holds the inputs; the engineer's own dist/, where they started, a bad license.
  mkdir -p "$work/packaging/dist" "$work/outer/dist"
  cp "$work"/dist/* "$work/packaging/dist/"
  cp "$fixtures/bad/LicenseLf.txt" "$work/outer/dist/License.txt"
  printf 'check:\n\t$(MAKE) -s -C ../source release-check %s\n' "${inputs[*]}" >"$work/packaging/Makefile"
  printf 'check-through-shell:\n\tcd . && $(MAKE) -s -C ../source release-check %s\n' "${inputs[*]}" >>"$work/packaging/Makefile"
  local target
  for target in check check-through-shell; do
    (cd "$work/outer" && make -s -C ../packaging "$target") >"$work/out" 2>"$work/err" ||
      { cat "$work/err"; fail "make -C packaging $target failed"; }
    grep -qF "  $work/packaging/dist/License.txt" "$work/out" || fail "$target took another folder's license"
  done
}

@test "a relative path through make -C from a program's own folder is refused, an absolute one taken" {
  mkdir -p "$work/program-folder"
  local script='import subprocess, sys; sys.exit(subprocess.run(sys.argv[2:], cwd=sys.argv[1]).returncode)'
  run bash -c 'cd "$1" && shift && exec python3 -c "$@"' - "$work" "$script" "$work/program-folder" \
    make -s -C ../source release-check "${inputs[@]}"
  assert_failure
  assert_line "release: PROGRAM=dist/Orrinvale.exe is relative, and the folder make was started in is not known (make -C from a program of another folder): give PROGRAM= an absolute path"
  run bash -c 'cd "$1" && shift && exec python3 -c "$@"' - "$work" "$script" "$work/program-folder" \
    make -s -C ../source release-check "PROGRAM=$work/dist/Orrinvale.exe" "GUIDE=$work/dist/Guide.pdf" \
    "LICENSE=$work/dist/License.txt" "README=$work/dist/Readme.txt"
  assert_success
}

@test "a program's make without -C takes relative paths from the folder it gave make" {
  mkdir -p "$src/dist"
  cp "$work"/dist/* "$src/dist/"
  local script='import subprocess, sys; sys.exit(subprocess.run(sys.argv[2:], cwd=sys.argv[1]).returncode)'
  run bash -c 'cd "$1" && shift && exec python3 -c "$@"' - "$work" "$script" "$src" \
    make -s release-check "${inputs[@]}"
  assert_success
  assert_line --partial "  $src/dist/License.txt"
}

@test "no command in any setting of the check-only run is run" {
  # Each would make a file in the home folder, whoever ran it and wherever.
  local names=('$(shell cd; touch PWNED1)' '`cd; touch PWNED2`' '$(shell cd; touch PWNED3) #4' '$$(cd; touch PWNED5)'
    '$(cd; touch PWNED6)')
  local setting name settings=()
  mkdir -p "$work/commands"
  for name in "${names[@]}"; do
    settings=()
    for setting in PROGRAM:Orrinvale.exe GUIDE:Guide.pdf LICENSE:License.txt README:Readme.txt BANNER:Banner.bmp; do
      cp "$work/dist/${setting#*:}" "$work/commands/$name ${setting#*:}"
      settings+=("${setting%%:*}=commands/$name ${setting#*:}")
    done
    HOME=$work/home release release-check "${settings[@]}" "RELEASE_DIR=commands/$name" "JOBS=$name" \
      "ALLOW_DIRTY=$name" || { cat "$work/err"; fail "the check-only run of $name failed"; }
    grep -qF "  $work/commands/$name License.txt" "$work/out" || fail "the record does not name $name as given"
  done
  run find "$work" "$src" -name 'PWNED*'
  assert_output ""
}

@test "inputs with faults stop the release with every fault, before anything is built" {
  local dir=$work/faults
  run release release PROGRAM=dist/Guide.pdf GUIDE=dist/Guide.pdf LICENSE="$fixtures/bad/LicenseLf.txt" \
    README=dist/Readme.txt RELEASE_DIR="$dir"
  assert_failure
  assert_equal "$(grep -c '^check-inputs: error: PROGRAM= / ORRINVALE_PROGRAM: ' "$work/err")" 1
  assert_equal "$(grep -c '^check-inputs: error: LICENSE= / ORRINVALE_LICENSE: .*unix2dos$' "$work/err")" 6
  assert [ ! -e "$dir/Setup.exe" ]
  assert [ ! -e "$(build_folder "$dir")/CMakeCache.txt" ]
}

@test "a folder a release is running in is refused, touching nothing" {
  local dir=$work/faults before
  mkdir -p "$dir"
  touch "$dir/.release-folder"
  before=$(snapshot "$dir")
  run bash -c '(flock 9 && "$@") 9>>"$0/.release-folder"' "$dir" make -s -C "$src" release "${inputs[@]}" RELEASE_DIR="$dir"
  assert_failure
  assert_line --index 0 "release: another release is running in $dir; wait for it to end, or name another RELEASE_DIR"
  assert_equal "$(snapshot "$dir")" "$before"
}

@test "signing inputs that cannot sign are refused with one line before anything is built" {
  printf 'not-the-password\n' >"$work/signing/wrong"
  local row failures=() dir=$work/unsigned
  for row in "SIGN_PKCS12=signing/missing.p12|sign: SIGN_PKCS12=$work/signing/missing.p12: no such readable file" \
      "SIGN_PASSWORD_FILE=signing/wrong|sign: SIGN_PKCS12=$work/signing/cert.p12: the password in SIGN_PASSWORD_FILE=$work/signing/wrong does not open it" \
      "SIGN_CA_FILE=signing/missing.pem|sign: SIGN_CA_FILE=$work/signing/missing.pem: no such readable file"; do
    if release release "${inputs[@]}" RELEASE_DIR="$dir" "${sign[@]}" "${row%%|*}"; then
      failures+=("${row%%|*} made a release")
    elif [ "$(grep -v '^make' "$work/err")" != "${row#*|}" ]; then
      failures+=("${row%%|*}: $(cat "$work/err")")
    elif [ -e "$dir" ] || [ -e "$(build_folder "$dir")" ]; then
      failures+=("${row%%|*} made a folder")
    fi
  done
  assert_equal "$(printf '%s\n' "${failures[@]}")" ""
}
