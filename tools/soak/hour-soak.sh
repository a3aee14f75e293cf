#!/usr/bin/env bash
# The long soak: an hour of game time of autoplay, headless, on a release build. Samples the
# program's resident memory every half second and reads the line the game logs at each scene
# change (the allocator's count of the heap in use). Prints both by quarter of the run and a
# verdict: memory is flat when the last quarter's peak is within 3 % of the second's, for the
# resident size and for the heap in use. (The first quarter is left out: it fills what the game
# keeps for good, the sounds, the tables, the hall.) Exits non-zero when the run failed or
# memory grew.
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

# The peaks by quarter of a list of numbers (one a line): "a b c d".
quarters() {
  awk '{ n++; r[n] = $1 }
    END {
      if (n < 8) exit 1
      for (k = 1; k <= 4; k++) {
        peak = 0
        for (i = int((k - 1) * n / 4) + 1; i <= int(k * n / 4); i++) if (r[i] > peak) peak = r[i]
        printf "%s%.1f", (k > 1 ? " " : ""), peak
      }
      print ""
    }'
}
# Flat when the last quarter's peak is within 3 % of the second's.
verdict() {
  awk -v what="$1" -v q="$2" 'BEGIN {
    split(q, p, " ")
    grew = p[4] - p[2]
    flat = p[4] <= p[2] * 1.03
    printf "%s by quarter: %s MB; last against second %+.1f MB (%+.1f %%): %s\n", what, q, grew, 100 * grew / p[2],
      flat ? "flat" : "GROWING"
    exit flat ? 0 : 1
  }'
}
rss=$(awk -F, 'NR > 1 { print $2 / 1024 }' "$out/memory.csv" | quarters) || { echo "too few memory samples"; exit 1; }
heap=$(sed -n 's/.*memory at .*: heap in use \([0-9.]*\) MB.*/\1/p' "$out/run.log" | quarters) ||
  { echo "too few scene changes logged their memory"; exit 1; }
echo "memory: $(($(wc -l <"$out/memory.csv") - 1)) samples of the resident size, $(grep -c 'memory at ' "$out/run.log") scene changes"
flat=0
verdict "resident peak" "$rss" || flat=1
verdict "heap in use at scene changes, peak" "$heap" || flat=1
if [[ $flat -eq 0 ]]; then echo "memory flat"; else echo "memory GROWING"; fi
[[ $code -ne 0 ]] && exit "$code"
exit "$flat"
