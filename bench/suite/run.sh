#!/usr/bin/env bash
# The wall time of the whole `make test`, of this tree's commit beside a peer commit, in the
# same run: each in a clone of its own under WORK_DIR, built and run once before it counts (the
# golden prefix, CTest's record of each test's time), then ROUNDS rounds of both, in turns,
# each round starting with the other one. With CPUS (a taskset list such as 0,1) both run on
# those processors only. Prints medians, minima and maxima, and the ratio to the peer.
#   bench/suite/run.sh PEER_COMMIT [ROUNDS] [CPUS] [WORK_DIR]
set -euo pipefail
# Figures with a decimal point, whatever the caller's locale.
export LC_ALL=C
root=$(cd "$(dirname "$0")/../.." && pwd)
peer=$1 rounds=${2:-3} cpus=${3:-}
work=${4:-$root/build/bench-suite}
mkdir -p "$work"
work=$(cd "$work" && pwd)

on_cpus() { if [ -n "$cpus" ]; then taskset -c "$cpus" "$@"; else "$@"; fi; }

# A clone of `$2` at `$1`, built, its suite run once.
prepare() {
  local tree=$1 commit=$2
  rm -rf "$tree"
  git clone -q --no-checkout "$root" "$tree"
  git -C "$tree" checkout -q --detach "$commit"
  echo "bench: building and running once $(git -C "$tree" log -1 --format='%h %s' | cut -c1-60)"
  on_cpus make -s -C "$tree" build >"$tree.log" 2>&1
  on_cpus make -s -C "$tree" test >>"$tree.log" 2>&1 || { tail -5 "$tree.log"; exit 1; }
}
prepare "$work/head" "$(git -C "$root" rev-parse HEAD)"
prepare "$work/peer" "$peer"

# Seconds of one `make test` in tree `$1`, which must pass.
seconds() {
  local started ended
  started=$(date +%s.%N)
  on_cpus make -s -C "$1" test >"$1.log" 2>&1 || { tail -5 "$1.log" >&2; exit 1; }
  ended=$(date +%s.%N)
  awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f\n", b - a }'
}

head_times=() peer_times=()
for ((round = 0; round < rounds; round++)); do
  if ((round % 2 == 0)); then
    head_times+=("$(seconds "$work/head")") peer_times+=("$(seconds "$work/peer")")
  else
    peer_times+=("$(seconds "$work/peer")") head_times+=("$(seconds "$work/head")")
  fi
  echo "bench: round $((round + 1)): this ${head_times[-1]} s, peer ${peer_times[-1]} s," \
       "load $(cut -d' ' -f1-3 /proc/loadavg)"
done

median() {
  printf '%s\n' "$@" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
minimum() { printf '%s\n' "$@" | sort -n | head -n1; }
maximum() { printf '%s\n' "$@" | sort -n | tail -n1; }
peer_median=$(median "${peer_times[@]}")
row() {
  local label=$1
  local -n times=$2
  local m
  m=$(median "${times[@]}")
  printf '%-28s %10.1f %10.1f %10.1f %7.2fx\n' "${label:0:28}" "$m" "$(minimum "${times[@]}")" \
    "$(maximum "${times[@]}")" "$(awk -v a="$m" -v b="$peer_median" 'BEGIN { print a / b }')"
}
echo
echo "make test, $rounds rounds, on ${cpus:-every processor} ($(on_cpus nproc) of them)"
printf '%-28s %10s %10s %10s %8s\n' "" "median s" "min" "max" "/ peer"
row "this tree" head_times
row "peer $peer" peer_times
