#!/usr/bin/env bash
# Measures the start-up: builds the optimised game, launches it a few times in the window (under Xvfb when
# there is no display; headless when there is no Xvfb either) and reads the two lines the game logs: the
# start scene's first frame, and the start menu's first frame, both in milliseconds since launch. Prints
# each run and the median of the menu's time minus the authored splash (target: 300 ms).
#   scripts/startup.sh [RUNS]        (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tileforge >/dev/null

mode=window
if [ -z "${DISPLAY:-}" ]; then
  if command -v Xvfb >/dev/null; then
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1080x1920x24 >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    export DISPLAY="$display"
    sleep 1
  else
    mode=headless
  fi
fi

results=()
for i in $(seq 1 "$runs"); do
  data="$(mktemp -d)"
  if [ "$mode" = window ]; then
    out="$(build/release/tileforge --frames 240 --seed 1 --data "$data" 2>&1 || true)"
  else
    out="$(build/release/tileforge --headless --frames 240 --data "$data" 2>&1 || true)"
  fi
  rm -rf "$data"
  first="$(sed -n 's/.*Start scene.s first frame \([0-9]*\) ms after launch.*/\1/p' <<<"$out" | head -1)"
  line="$(sed -n 's/.*Start menu shown \([0-9]*\) ms after launch (splash \([0-9]*\) ms).*/\1 \2/p' <<<"$out" | head -1)"
  if [ -z "$line" ]; then
    echo "run $i: the start menu was not shown" >&2
    continue
  fi
  read -r menu splash <<<"$line"
  echo "run $i ($mode): first frame ${first:-?} ms, start menu ${menu} ms, splash ${splash} ms: $((menu - splash)) ms besides the splash"
  results+=("$((menu - splash))")
done
[ "${#results[@]}" -gt 0 ] || exit 1
median="$(printf '%s\n' "${results[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')"
echo "start-up: start menu ${median} ms after launch besides the splash (median of ${#results[@]}; target 300 ms)"
