#!/usr/bin/env bash
# Times `make release` of the trees given, side by side with the same inputs: in a new release
# folder (fresh: the folder and any build folder of the tree's removed first), again in the
# same folder, and in a second new folder beside the first (its build folder kept), ROUNDS
# times each, in turns. The inputs are the large stand-in program of BUILD_DIR, the stand-in
# guide and texts, and a banner made the README's way.
#   bench/release/run.sh BUILD_DIR ROUNDS TREE...
# An earlier version of the release to compare with: `git worktree add /tmp/before COMMIT`.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=$2
shift 2
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dist"
cp "$build/product/program/OrrinvaleLarge.exe" "$work/dist/Orrinvale.exe"
cp "$here/tests/host/inputs/fixtures/good/"{Guide.pdf,License.txt,Readme.txt} "$work/dist/"
convert -size 561x150 gradient:navy-gold -type TrueColor BMP3:"$work/dist/Banner.bmp"
unset MAKEFLAGS MFLAGS MAKELEVEL RELEASE_DIR

# Seconds of one release of tree $1 into folder $2.
timed_release() {
  local started
  started=$(date +%s.%N)
  (cd "$work" && make -s -C "$1" release PROGRAM=dist/Orrinvale.exe GUIDE=dist/Guide.pdf LICENSE=dist/License.txt \
    README=dist/Readme.txt BANNER=dist/Banner.bmp RELEASE_DIR="$2" ALLOW_DIRTY=1 >"$work/out" 2>&1) ||
    { cat "$work/out" >&2; exit 1; }
  LC_ALL=C awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", e - s }'
}

# Median, minimum and maximum of the numbers in file $1.
figures() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "median %6.1f s  min %6.1f  max %6.1f", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

for round in $(seq "$rounds"); do
  index=0
  for tree in "$@"; do
    index=$((index + 1))
    folder=$work/release-$index
    rm -rf "$folder" "$folder-beside" "$tree/build-release-work"
    timed_release "$tree" "$folder" >>"$work/fresh-$index"
    timed_release "$tree" "$folder" >>"$work/again-$index"
    timed_release "$tree" "$folder-beside" >>"$work/beside-$index"
  done
  echo "round $round of $rounds done" >&2
done
index=0
for tree in "$@"; do
  index=$((index + 1))
  echo "$tree ($(git -C "$tree" log -1 --format=%h))"
  echo "  in a new folder:  $(figures "$work/fresh-$index")"
  echo "  again, same folder: $(figures "$work/again-$index")"
  echo "  a second new folder: $(figures "$work/beside-$index")"
done
