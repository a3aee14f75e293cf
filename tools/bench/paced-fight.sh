#!/usr/bin/env bash
# The real game, paced at its 55 fps, in the fight on floor 1-1 (34 brides spawned round the
# player, who takes no damage and fires throughout while the view sweeps), at 1280x720 under
# Xvfb: prints the game's own --frame-stats line (the work of each frame, the pacing wait left
# out) counted from the fight's start.
# usage: tools/bench/paced-fight.sh [LP_NUM_THREADS] [FRAMES]
#   PIN=0,1       pins the game with taskset
#   GAME=path     the game to run (default: build/bench/cryptwake), e.g. an older build
set -euo pipefail
cd "$(dirname "$0")/../.."
THREADS=${1:-}
FRAMES=${2:-1800}
GAME=${GAME:-build/bench/cryptwake}
WRAP=()
[ -z "${PIN:-}" ] || WRAP=(taskset -c "$PIN")
[ -z "$THREADS" ] || export LP_NUM_THREADS=$THREADS
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
sweep=""
for _ in 1 2 3 4 5 6 7 8; do sweep="$sweep; look 8 0 150; wait 150; look -8 0 150; wait 150"; done
"${WRAP[@]}" xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --home "$HOME_DIR" --windowed 1280x720 \
    --exec "wait 100; goto_chapter 1; wait 500; pos -0.4 0.1 -0.5; god on; spawn 3 34; wait 120; framestats reset; fire on$sweep" \
    --frames "$FRAMES" --frame-stats 2>/dev/null | grep '^frame-stats'
