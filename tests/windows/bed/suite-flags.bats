#!/usr/bin/env bats
# The suite's CTEST_FLAGS, as make test passes them: split into words as the shell splits them
# and nothing else, on a scratch CTest project of three tests.
#   BED_TEST_SOURCE=SOURCE_DIR BED_TEST_BUILD=BUILD_DIR bats suite-flags.bats

bats_load_library bats-support
bats_load_library bats-assert

setup_file() {
  export project=$BED_TEST_BUILD/bed-test/suite-flags
  rm -rf "$project"
  mkdir -p "$project/source" "$project/build/wine"
  cat >"$project/source/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(suite_flags NONE)
enable_testing()
foreach(name a b c "d e")
  add_test(NAME ${name} COMMAND true)
endforeach()
CMAKE
  cmake -S "$project/source" -B "$project/build" >/dev/null
}

teardown_file() {
  rm -rf "$project"
}

suite() {
  CTEST_FLAGS=$1 run "$BED_TEST_SOURCE/tools/bed/suite.sh" "$project/build" -j2
}

@test "a '|' and a '\$' reach CTest as written" {
  suite "-R '^(a|b)\$'"
  assert_success
  assert_output --partial "Test #1: a "
  assert_output --partial "Test #2: b "
  refute_output --partial "Test #3: c "
}

@test "double quotes group words and a backslash escapes a blank" {
  suite '-R "^d e$" --stop-on-failure'
  assert_success
  assert_output --partial "Test #4: d e "
  assert_output --partial "out of 1"
  suite '-R ^d\ e$'
  assert_success
  assert_output --partial "out of 1"
}

@test "an unmatched quote stops the run, with xargs's word on it" {
  suite "-R 'a"
  assert_failure
  assert_output --partial "unmatched single quote"
  refute_output --partial "Test #1"
}
