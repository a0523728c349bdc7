#!/usr/bin/env bash
# Measures the start-up: builds the optimised game, launches it a few times in the window (on DISPLAY,
# else under Xvfb; headless when there is no Xvfb either) and reads the two lines the game logs: the
# start scene's first frame, and the start menu's first frame, both in milliseconds since launch. Prints
# each run and the median launch -> start menu against its target: the authored waits on the way (the
# splash, the curtain's close and open; the loading's minimum runs under the splash, as the level loads
# behind it) + 200 ms.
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
menus=()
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
  menus+=("$menu")
done
[ "${#results[@]}" -gt 0 ] || exit 1
median="$(printf '%s\n' "${results[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')"
curtain="$(python3 - <<'PY'
import json
for o in json.load(open("_Game/Scenes/Start.scene.json"))["objects"]:
    for c in o.get("components", []):
        if c.get("$type") == "Transitioner":
            print(round(1000 * c.get("_closeDuration", 0.5)), round(1000 * c.get("_openDuration", 0.5)))
PY
)"
read -r close open <<<"${curtain:-500 500}"
menu_median="$(printf '%s\n' "${menus[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')"
target=$((splash + close + open + 200))
echo "start-up: start menu ${menu_median} ms after launch, ${median} ms besides the splash (median of ${#results[@]})"
echo "authored waits: splash ${splash} ms + curtain ${close} ms close + ${open} ms open; target ${target} ms"
[ "$menu_median" -le "$target" ] && echo "target met" || echo "target missed by $((menu_median - target)) ms"
