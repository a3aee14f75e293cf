#!/usr/bin/env bash
# The long soak: an hour of game time of autoplay, headless, on a release build, with the
# program's resident memory sampled every half second. Prints the figures and whether memory
# settled (the last quarter's peak within 2 % of the third's: floors seen for the first time fill
# the asset cache, a leak would keep growing).
#   tools/soak/hour-soak.sh [GAME_SECONDS] [SEED]      (defaults: 3600 and 1)
# Builds build/release first when needed; leaves its log, samples and profile in build/soak/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-3600}
seed=${2:-1}
frames=$((seconds * 55))  # the game runs 55 frames a second
out=build/soak
rm -rf "$out"
mkdir -p "$out/home"
cmake --preset release >/dev/null
cmake --build --preset release -j 4 >/dev/null
start=$(date +%s.%N)
build/release/cryptwake --headless --home "$out/home" --seed "$seed" --autoplay --keep-playing --frames "$frames" \
  >"$out/run.log" 2>&1 &
pid=$!
echo "wall_s,rss_kb" >"$out/memory.csv"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [[ -n "$rss" ]] && echo "$(echo "$(date +%s.%N) - $start" | bc),$rss" >>"$out/memory.csv"
  sleep 0.5
done
wait "$pid" && code=0 || code=$?
end=$(date +%s.%N)
echo "exit code $code, wall $(echo "$end - $start" | bc | cut -c1-7) s"
grep "autoplay: .* s of game time" "$out/run.log" | tail -1
grep -c "autoplay: chapter .* cleared" "$out/run.log" | sed 's/^/chapters cleared: /'
awk -F, 'NR > 1 { n++; r[n] = $2 }
  END {
    if (n < 8) { print "too few memory samples"; exit 1 }
    lo = r[1]; hi = r[1]
    for (i = 1; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
    for (k = 1; k <= 4; k++) {
      peak[k] = 0
      for (i = int((k - 1) * n / 4) + 1; i <= int(k * n / 4); i++) if (r[i] > peak[k]) peak[k] = r[i]
    }
    printf "memory: %d samples, min %.1f MB, max %.1f MB; peak by quarter %.1f, %.1f, %.1f, %.1f MB\n",
      n, lo / 1024, hi / 1024, peak[1] / 1024, peak[2] / 1024, peak[3] / 1024, peak[4] / 1024
    # New floors fill the asset cache as they are first visited; a leak keeps growing after.
    print (peak[4] <= peak[3] * 1.02 ? "memory settled: the last quarter within 2 % of the third" : "memory still GROWING in the last quarter")
  }' "$out/memory.csv"
exit "$code"
