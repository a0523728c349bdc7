#!/usr/bin/env bash
# The start menu's share of a core in the window: builds the optimised game, opens it under Xvfb (on
# DISPLAY when one is set), waits until the start menu shows, then reads the process's CPU time (every
# thread: the GL rasteriser's too) over a few seconds of the menu waiting for its tap. Target: 40 %.
#   scripts/start-menu-cpu.sh [SECONDS]     (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
cmake --preset release >/dev/null
cmake --build --preset release -j 8 --target tileforge >/dev/null

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "start-menu-cpu.sh needs a display or Xvfb" >&2; exit 1; }
  display=":$((200 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1080x1920x24 >/dev/null 2>&1 &
  pids+=("$!")
  export DISPLAY="$display"
  sleep 1
fi

# Line-buffered: the log goes to a file, and the menu's line is waited for as it is written.
stdbuf -oL build/release/tileforge --seed 1 --data "$work" >"$work/log" 2>&1 &
game=$!
pids+=("$game")
for _ in $(seq 1 300); do
  grep -q "Start menu shown" "$work/log" 2>/dev/null && break
  sleep 0.1
done
grep -q "Start menu shown" "$work/log" || { echo "the start menu was not shown" >&2; exit 1; }
sleep 1  # its show animation
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz="$(getconf CLK_TCK)"
t0="$(date +%s.%N)"
c0="$(ticks)"
sleep "$seconds"
c1="$(ticks)"
t1="$(date +%s.%N)"
awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  'BEGIN { printf "start menu: %.0f %% of a core over %.1f s (target 40 %%)\n", 100 * c / hz / (t1 - t0), t1 - t0 }'
