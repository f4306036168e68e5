# Every character an engineer may put in a folder's name works in the release folder and in
# the inputs' folder; none of a setting is ever run, at any depth of the build.
load release-helpers

# The characters, each in a name of its own: a-CHARACTER-b.
characters=('#' ':' '%' ',' '*' '|' '<' '>' '[' "'" '`' ' ' 'é' ';' '$')

setup_file() {
  release_environment
  make_work
}

setup() { release_environment; }

@test "a release folder with any one of the characters in its name gets the release" {
  # Each row a release of its own from the start, five at a time.
  local character dir index=0 failures=()
  for character in "${characters[@]}"; do
    index=$((index + 1))
    dir="$work/release a${character}b"
    (cd "$work" && make -s -C "$src" release "${inputs[@]}" RELEASE_DIR="$dir" >"$work/row-$index.out" \
      2>"$work/row-$index.err" 3>&-; echo $? >"$work/row-$index.status") &
    [ $((index % 5)) -ne 0 ] || wait
  done
  wait
  index=0
  for character in "${characters[@]}"; do
    index=$((index + 1))
    dir="$work/release a${character}b"
    if [ "$(cat "$work/row-$index.status")" != 0 ]; then
      failures+=("RELEASE_DIR with $character: $(grep -v '^make' "$work/row-$index.err" | tail -n 5)")
    elif ! (cd "$dir" && sha256sum --quiet -c SHA256SUMS) >/dev/null 2>&1; then
      failures+=("RELEASE_DIR with $character: no Setup.exe that SHA256SUMS checks")
    fi
    rm -rf "$(build_folder "$dir")"
  done
  assert_equal "$(printf '%s\n' "${failures[@]}")" ""
}

@test "inputs in a folder with any one of the characters in its name are released from it" {
  local character folder failures=() dir=$work/inputs-release settings=() input
  for character in "${characters[@]}"; do
    folder="$work/inputs a${character}b"
    mkdir -p "$folder"
    cp "$work"/dist/* "$folder/"
    settings=()
    for input in "${inputs[@]}"; do settings+=("${input%%=*}=$folder/${input#*=dist/}"); done
    if ! release release "${settings[@]}" RELEASE_DIR="$dir"; then
      failures+=("inputs with $character: $(grep -v '^make' "$work/err" | tail -n 5)")
    elif ! grep -qF "  $folder/License.txt" "$dir/release.txt"; then
      failures+=("inputs with $character: release.txt does not name them")
    fi
  done
  assert_equal "$(printf '%s\n' "${failures[@]}")" ""
}

@test "no command in any path setting or the release folder's name is run by the release" {
  # Each would make a file in the home folder, whoever ran it and wherever. MAKEFLAGS is the
  # suite's, so the nested makes see what a caller's make hands down.
  local commands='$(shell cd; touch PWNED1) `cd; touch PWNED2` $(shell cd; touch PWNED3) #4 $$(cd; touch PWNED5)'
  local setting settings=()
  mkdir -p "$work/$commands"
  for setting in PROGRAM:Orrinvale.exe GUIDE:Guide.pdf LICENSE:License.txt README:Readme.txt BANNER:Banner.bmp; do
    cp "$work/dist/${setting#*:}" "$work/$commands/${setting#*:}"
    settings+=("${setting%%:*}=$commands/${setting#*:}")
  done
  HOME=$work/home release release "${settings[@]}" "RELEASE_DIR=$commands/release" ALLOW_DIRTY=1 ||
    { cat "$work/err"; fail "the release failed"; }
  assert [ -f "$work/$commands/release/Setup.exe" ]
  assert grep -qF "  $work/$commands/License.txt" "$work/$commands/release/release.txt"
  run find "$work" -name 'PWNED*'
  assert_output ""
}
