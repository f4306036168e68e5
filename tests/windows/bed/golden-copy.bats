#!/usr/bin/env bats
# A tree without a golden prefix copies another tree's current one rather than make it again:
# whole or not at all, Wine's programs linked and every other file its own.
#   BED_TEST_SOURCE=SOURCE_DIR BED_TEST_BUILD=BUILD_DIR bats golden-copy.bats

bats_load_library bats-support
bats_load_library bats-assert

setup() {
  bed=$BED_TEST_SOURCE/tools/bed/winebed.sh
  scratch=$BED_TEST_BUILD/bed-test/golden-$BATS_TEST_NUMBER
  rm -rf --one-file-system "$scratch"
  "$bed" golden "$BED_TEST_BUILD"
  # The folder of trees: the build tree, whose golden prefix is current, and a new one.
  mkdir -p "$scratch/trees/new"
  ln -s "$BED_TEST_BUILD" "$scratch/trees/built"
  built=$scratch/trees/built/wine/golden
  golden=$scratch/trees/new/wine/golden
}

teardown() {
  rm -rf --one-file-system "$scratch"
}

# The copy holds the built prefix's every file, with Wine's libraries shared and the
# registry a file of its own.
assert_whole_copy() {
  assert_equal "$(cat "$golden/.stamp")" "$(cat "$built/.stamp")"
  assert_equal "$(cd "$golden" && find . | sort)" "$(cd "$built" && find . | sort)"
  assert_equal "$(stat -c %i "$golden/drive_c/windows/system32/kernel32.dll")" \
    "$(stat -c %i "$built/drive_c/windows/system32/kernel32.dll")"
  assert [ "$(stat -c %i "$golden/system.reg")" != "$(stat -c %i "$built/system.reg")" ]
  cmp "$golden/system.reg" "$built/system.reg"
  assert [ ! -e "$golden.copy" ]
}

@test "a new tree copies the current golden prefix of another" {
  run env WINEBED_GOLDEN_FROM="$scratch/trees" "$bed" golden "$scratch/trees/new"
  assert_success
  assert_output "winebed: the Wine prefix copied from $built"
  assert_whole_copy
}

@test "a copy cut short, or a prefix whose making was, is replaced by a whole copy" {
  mkdir -p "$golden.copy/drive_c" "$golden/drive_c"
  echo "half a copy" >"$golden.copy/system.reg"
  echo "half a prefix" >"$golden/system.reg"
  run env WINEBED_GOLDEN_FROM="$scratch/trees" "$bed" golden "$scratch/trees/new"
  assert_success
  assert_whole_copy
}
