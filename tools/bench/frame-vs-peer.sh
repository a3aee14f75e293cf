#!/usr/bin/env bash
# Our unpaced frame rate (bench_frame) against the peer timedemo, in interleaved rounds on the same
# machine, so load from other work hits both alike. Prints each round and the ratio's minimum,
# median and maximum.
# usage: tools/bench/frame-vs-peer.sh [LP_NUM_THREADS] [ROUNDS]
#   PIN=0,1      pins both with taskset
#   SCENE=Fight  which frame benchmark: TombFloor (default, floor 1-1) or Fight (the fight on it)
#   BEFORE=path  a second bench_frame (an older build) timed in the same rounds, for its ratio too
# Needs build/bench (cmake --preset bench && cmake --build --preset bench) and the peer script in
# ../shared/peer (it installs its own Debian package).
set -euo pipefail
cd "$(dirname "$0")/../.."
THREADS=${1:-}
ROUNDS=${2:-5}
SCENE=${SCENE:-TombFloor}
PEER=${PEER_SCRIPT:-$(cd "$(git rev-parse --git-common-dir)/../.." && pwd)/shared/peer/openarena-peer.sh}
WRAP=()
[ -z "${PIN:-}" ] || WRAP=(taskset -c "$PIN")
[ -z "$THREADS" ] || export LP_NUM_THREADS=$THREADS

# One run of a bench_frame: "fps p50 p90 p99 cpu_ms".
ours() {
  "${WRAP[@]}" xvfb-run -a -s "-screen 0 1280x720x24" "$1" --benchmark_filter="$SCENE" --benchmark_format=json \
      2>/dev/null |
    python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print("%.1f %.2f %.2f %.2f %.2f" % (b["fps"], b["p50_ms"], b["p90_ms"], b["p99_ms"], b.get("cpu_ms", 0)))'
}

summary() {
  python3 -c "
import statistics, sys
r = sorted(float(x) for x in sys.argv[2:])
print('%s min %.2f median %.2f max %.2f over %d rounds' % (sys.argv[1], r[0], statistics.median(r), r[-1], len(r)))" "$@"
}

ratios=()
before=()
for round in $(seq 1 "$ROUNDS"); do
  read -r fps p50 p90 p99 cpu <<<"$(ours build/bench/bench_frame)"
  peer=$(PEER_WRAP="${WRAP[*]}" bash "$PEER" "$THREADS" | sed -n 's/.* \([0-9.]*\) fps.*/\1/p')
  ratio=$(python3 -c "print('%.2f' % ($fps / $peer))")
  ratios+=("$ratio")
  line="round $round: ours $fps fps (p50 $p50 p90 $p90 p99 $p99 ms, cpu $cpu ms), peer $peer fps, ratio $ratio"
  if [ -n "${BEFORE:-}" ]; then
    read -r bfps bp50 bp90 bp99 bcpu <<<"$(ours "$BEFORE")"
    before+=("$(python3 -c "print('%.2f' % ($bfps / $peer))")")
    line="$line; before $bfps fps (p50 $bp50 p90 $bp90 p99 $bp99 ms, cpu $bcpu ms), ratio ${before[-1]}"
  fi
  echo "$line (load $(cut -d' ' -f1 /proc/loadavg))"
done
summary ratio "${ratios[@]}"
[ -z "${BEFORE:-}" ] || summary "before's ratio" "${before[@]}"
