#!/usr/bin/env bash
# Plays the levels in order with the bot, headless in the optimised game, from a fresh save: per level
# attempt, the frames from the first touch ("Start playing") to the end of the fight and whether it was
# won. A run stops once level 12 is won, or at the frame cap (FRAMES, default 60000) whatever happens.
# Below skill 1 it plays several seeds and prints, per level, the attempts, wins and win rate.
# Usage: scripts/levels.sh [SKILL] [SEEDS]   (SKILL 0..1, default 1; SEEDS default 1 at skill 1, else 5)
set -euo pipefail
cd "$(dirname "$0")/.."
skill="${1:-1}"
[[ "$skill" =~ ^(0(\.[0-9]+)?|1(\.0*)?|\.[0-9]+)$ ]] || { echo "levels.sh: SKILL is a number from 0 to 1, not $skill" >&2; exit 2; }
[[ -z "${2:-}" || "$2" =~ ^[1-9][0-9]*$ ]] || { echo "levels.sh: SEEDS is a positive whole number, not $2" >&2; exit 2; }
if [ -n "${2:-}" ]; then seeds="$2"; elif awk "BEGIN{exit !($skill >= 1)}"; then seeds=1; else seeds=5; fi
cap="${FRAMES:-60000}"
levels=12
if [ ! -x build/release/tileforge ]; then
  bash scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tileforge >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "skill $skill, $seeds seed(s), cap $cap frames"
for seed in $(seq 1 "$seeds"); do
  mkdir -p "$work/data-$seed"
  # The reader stops at the last win; the game then goes at its next line (the pipe is closed).
  { timeout 1800 build/release/tileforge --headless --autoplay --autoplay-skill "$skill" --seed "$seed" \
      --frames "$cap" --data "$work/data-$seed" --log-frames 2>&1 || true; } |
    awk -v seed="$seed" -v last="$levels" '
      function frame(line) { sub(/^\[frame /, "", line); sub(/\].*/, "", line); return line + 0 }
      /\] Start playing$/ { start = frame($0); playing = 1 }
      /\[Combat\] (Victory|Defeat)$/ && playing {
        won = ($0 ~ /Victory$/); playing = 0; end = frame($0)
        printf "seed %d level %2d %-7s %6d frames\n", seed, won_levels + 1, won ? "won" : "lost", end - start
        print "ATTEMPT", won_levels + 1, won, end - start > "/dev/stderr"
        if (won && ++won_levels == last) { printf "seed %d: all %d levels won at frame %d\n", seed, last, end; done = 1; exit }
      }
      /^tileforge: ran / { ran = $3 }
      END { if (!done) printf "seed %d: stopped after %s frames (the cap) on level %d\n", seed, ran == "" ? "?" : ran, won_levels + 1 }
    ' 2>>"$work/attempts"
done

echo "level  attempts  wins  win rate  mean frames"
awk '$1 == "ATTEMPT" { n[$2]++; w[$2] += $3; f[$2] += $4; if ($2 > top) top = $2 }
     END { for (l = 1; l <= top; l++) printf "%5d  %8d  %4d  %7.0f%%  %11.0f\n", l, n[l], w[l], 100 * w[l] / n[l], f[l] / n[l] }' \
  "$work/attempts"
