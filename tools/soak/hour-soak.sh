#!/usr/bin/env bash
# The long soak: an hour of game time of autoplay, headless, on a release build, with the
# program's resident memory sampled every half second. Prints the figures and whether memory
# stayed flat (the last quarter's peak within 10 % of the first quarter's).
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
awk -F, 'NR > 1 { n++; t[n] = $1; r[n] = $2 }
  END {
    if (n < 8) { print "too few memory samples"; exit 1 }
    q = int(n / 4); first = 0; last = 0; lo = r[1]; hi = r[1]
    for (i = 1; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
    for (i = 1; i <= q; i++) if (r[i] > first) first = r[i]
    for (i = n - q + 1; i <= n; i++) if (r[i] > last) last = r[i]
    printf "memory: %d samples, min %.1f MB, max %.1f MB, first-quarter peak %.1f MB, last-quarter peak %.1f MB (%+.1f %%)\n",
      n, lo / 1024, hi / 1024, first / 1024, last / 1024, (last - first) * 100 / first
    print (last <= first * 1.10 ? "memory flat" : "memory GREW")
  }' "$out/memory.csv"
exit "$code"
