#!/usr/bin/env bash
# The tree's one style (.clang-format) over every tracked C and C++ source.
#   format.sh          rewrite the files that differ from it
#   format.sh --check  list them and fail, changing nothing
set -euo pipefail
cd "$(dirname "$0")/.."

# Written by a measuring program and compared with its output byte for byte.
generated='buildtools/inputs/version_label_font.h'

mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h' | grep -vxF "$generated")
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run -Werror "${sources[@]}"
else
  clang-format -i "${sources[@]}"
fi
