#!/usr/bin/env bash
# The difficulty curve as players meet it: the bot plays every level with each player profile over SEEDS
# seeds, each run one level from a fresh save in the optimised game, headless, one process per core.
# It writes build/balance/: runs/ (one CSV line per run), runs.csv (every run: level, profile, seed,
# result, frames, damage taken, pictures forged, drags made against the minimum), summary.csv (per level
# and profile) and report.html (plots and tables), and names the levels outside the target curve of
# tools/levels/make_levels.py.
#
#   scripts/balance.sh [SEEDS] [PROFILES]          SEEDS default 20; PROFILES comma-separated, default new,median,expert
#   scripts/balance.sh --list [SEEDS] [PROFILES]   print every run's command line, run nothing (for GNU parallel
#                                                  over ssh or a cluster's job array); each writes its own CSV line
#   scripts/balance.sh --report DIR                build the report from every run's CSV line found under DIR
#
# LEVELS: only some levels (4-12, 2,5,7); BALANCE_OUT: the output folder (default build/balance); TILEFORGE: the game to run (default
# build/release/tileforge, built when missing); JOBS: parallel runs (default: the cores); FRAMES: the
# frame cap of a run (default 36000, ten minutes of play: a run that reaches it counts as not won).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '9,12p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
# Debian's python3 carries matplotlib; another python3 first in PATH may not.
py=python3
python3 -c 'import matplotlib' 2>/dev/null || { [ -x /usr/bin/python3 ] && py=/usr/bin/python3; }

if [ "${1:-}" = "--report" ]; then
  [ -n "${2:-}" ] && [ -d "$2" ] || { echo "balance.sh: --report wants a folder of run CSV lines" >&2; exit 2; }
  exec "$py" scripts/balance_report.py "$2"
fi
list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
seeds="${1:-20}"
profiles="${2:-new,median,expert}"
[[ "$seeds" =~ ^[1-9][0-9]*$ ]] || { echo "balance.sh: SEEDS is a positive whole number, not $seeds" >&2; usage; }
[[ "$profiles" =~ ^(new|median|expert)(,(new|median|expert))*$ ]] ||
  { echo "balance.sh: PROFILES are new, median or expert, comma-separated, not $profiles" >&2; usage; }
out="${BALANCE_OUT:-build/balance}"
game="${TILEFORGE:-build/release/tileforge}"
cap="${FRAMES:-36000}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
levels="$(python3 tools/levels/make_levels.py --print-target | python3 -c 'import json, sys; print(json.load(sys.stdin)["levels"])')"

# LEVELS: only these levels (e.g. 4-12 or 2,5,7), to see one change move the curve quickly.
chosen="$(seq "$levels" -1 1)"
if [ -n "${LEVELS:-}" ]; then
  [[ "$LEVELS" =~ ^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$ ]] || { echo "balance.sh: LEVELS is like 4-12 or 2,5,7, not $LEVELS" >&2; exit 2; }
  chosen=""
  for part in ${LEVELS//,/ }; do chosen+=" $(seq "${part%-*}" "${part#*-}")"; done
  chosen="$(printf '%s\n' $chosen | sort -rnu | awk -v n="$levels" '$1 >= 1 && $1 <= n')"
fi
# Every run, longest levels first so the last ones to finish are short.
commands=()
for level in $chosen; do
  for profile in ${profiles//,/ }; do
    for seed in $(seq 1 "$seeds"); do
      run="$out/runs/L$(printf %02d "$level")-$profile-$seed"
      commands+=("$game --headless --autoplay --autoplay-profile $profile --level $level --seed $seed --frames $cap --data $run.data --result-csv $run.csv")
    done
  done
done
if [ "$list" = 1 ]; then printf '%s\n' "${commands[@]}"; exit 0; fi

if [ -z "${TILEFORGE:-}" ] && [ ! -x "$game" ]; then
  bash scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target tileforge >/dev/null
fi
[ -x "$game" ] || { echo "balance.sh: no game at $game" >&2; exit 2; }

rm -rf "$out/runs"
mkdir -p "$out/runs"
total=${#commands[@]}
start=$SECONDS
shown=-1
# One line rewritten in place on a terminal; in a log, a line at every tenth of the runs.
progress() {
  local done
  done=$(find "$out/runs" -name '*.csv' | wc -l)
  if [ -t 2 ]; then
    printf '\rbalance: %d/%d runs, %d s ' "$done" "$total" $((SECONDS - start)) >&2
  elif [ $((done * 10 / total)) -gt "$shown" ]; then
    shown=$((done * 10 / total))
    printf 'balance: %d/%d runs, %d s\n' "$done" "$total" $((SECONDS - start)) >&2
  fi
}
echo "balance: $total runs ($(echo $chosen | wc -w) levels x ${profiles//,/ } x $seeds seeds), $jobs at a time" >&2
failed=0
for command in "${commands[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=1; progress; done
  # A run's own log is kept beside its line, for a look at what went wrong.
  run="${command##*--result-csv }"
  bash -c "$command" >"${run%.csv}.log" 2>&1 &
done
while [ -n "$(jobs -rp)" ]; do wait -n || failed=1; progress; done
wait || failed=1
progress
[ -t 2 ] && echo >&2
[ "$failed" = 0 ] || echo "balance: some runs exited with an error (see $out/runs/*.log)" >&2
rm -rf "$out"/runs/*.data
"$py" scripts/balance_report.py "$out"
