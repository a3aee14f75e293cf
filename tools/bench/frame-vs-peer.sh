#!/usr/bin/env bash
# Our unpaced frame rate on floor 1-1 (bench_frame) against the peer timedemo, in interleaved rounds
# on the same machine, so load from other work hits both alike. Prints each round and the ratio's
# minimum, median and maximum.
# usage: tools/bench/frame-vs-peer.sh [LP_NUM_THREADS] [ROUNDS]   (PIN=0,1 pins both with taskset)
# Needs build/bench (cmake --preset bench && cmake --build --preset bench) and the peer script in
# ../shared/peer (it installs its own Debian package).
set -euo pipefail
cd "$(dirname "$0")/../.."
THREADS=${1:-}
ROUNDS=${2:-5}
PEER=${PEER_SCRIPT:-$(cd "$(git rev-parse --git-common-dir)/../.." && pwd)/shared/peer/openarena-peer.sh}
WRAP=()
[ -z "${PIN:-}" ] || WRAP=(taskset -c "$PIN")
[ -z "$THREADS" ] || export LP_NUM_THREADS=$THREADS
ratios=()
for round in $(seq 1 "$ROUNDS"); do
  ours=$("${WRAP[@]}" xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_frame \
           --benchmark_filter=TombFloor --benchmark_format=json 2>/dev/null |
         python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print("%.1f %.2f %.2f %.2f" % (b["fps"], b["p50_ms"], b["p90_ms"], b["p99_ms"]))')
  peer=$(PEER_WRAP="${WRAP[*]}" bash "$PEER" "$THREADS" | sed -n 's/.* \([0-9.]*\) fps.*/\1/p')
  read -r fps p50 p90 p99 <<<"$ours"
  ratio=$(python3 -c "print('%.2f' % ($fps / $peer))")
  ratios+=("$ratio")
  echo "round $round: ours $fps fps (p50 $p50 p90 $p90 p99 $p99 ms), peer $peer fps, ratio $ratio"
done
python3 -c "
import statistics, sys
r = sorted(float(x) for x in sys.argv[1:])
print('ratio min %.2f median %.2f max %.2f over %d rounds' % (r[0], statistics.median(r), r[-1], len(r)))" "${ratios[@]}"
