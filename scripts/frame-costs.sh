#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind) of every frame of a level, headless: the bot plays LEVEL from a
# fresh save and the game quits when it ends; callgrind dumps before each frame, so each frame is counted
# alone. Prints the level's median frame, its largest, and each frame above twice the median with the
# functions that cost most in it. Target: no frame above 2x the median. Exit 1 when one is.
#   scripts/frame-costs.sh [LEVEL] [SEED]      (default level 1, seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
level="${1:-1}"
seed="${2:-1}"
shift $(( $# > 2 ? 2 : $# )) || true
bash scripts/deps.sh
command -v valgrind >/dev/null || { echo "frame-costs.sh needs valgrind" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target tileforge >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
valgrind --tool=callgrind --dump-before='tf::EngineLoop::Frame()' --combine-dumps=yes --dump-instr=no \
  --dump-line=no --callgrind-out-file="$work/cg" \
  build/release/tileforge --headless --autoplay --level "$level" --seed "$seed" --frames 20000 --log-frames \
  --result-csv "$work/result.csv" --data "$work/data" >"$work/log" 2>&1 || true
echo "level $level, seed $seed: $(cat "$work/result.csv" 2>/dev/null || echo 'no result')"
python3 scripts/frame_costs.py "$work/cg" "$work/log" "$@"
[ -z "${TF_KEEP_FRAME_COSTS:-}" ] || cp "$work/cg" "$work/log" "$TF_KEEP_FRAME_COSTS"
