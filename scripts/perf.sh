#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind: the same figure on a busy or a quiet machine) of the
# optimised game, headless:
#   start-up         exec to the end of the first frame (--frames 1)
#   autoplay frame   the average frame of the bot playing the start scene, from frames 1..N+1
# Usage: scripts/perf.sh [N] [extra game flags...]   (N defaults to 600)
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-600}"
shift || true
extra=("$@")
bash scripts/deps.sh
command -v valgrind >/dev/null || { echo "perf.sh needs valgrind" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tileforge >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count() {  # instructions of one headless run of $1 frames
  mkdir -p "$work/data-$1"
  valgrind --tool=callgrind --callgrind-out-file="$work/cg-$1" build/release/tileforge --headless --autoplay \
    --frames "$1" --data "$work/data-$1" "${extra[@]}" >/dev/null 2>&1 || true
  awk '/^summary:|^totals:/ {print $2; exit}' "$work/cg-$1"
}
first=$(count 1)
many=$(count $((frames + 1)))
echo "start-up (exec to the end of frame 1): $first instructions"
echo "autoplay frame (mean of $frames):       $(( (many - first) / frames )) instructions"
