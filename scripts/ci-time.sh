#!/usr/bin/env bash
# Times CI as a later, smaller machine would run it: a fresh clone of the committed HEAD, .ci/run pinned
# to two cores (taskset), stage by stage. Usage: scripts/ci-time.sh [CORES]   (default 0,1)
set -euo pipefail
cores="${1:-0,1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT
git clone -q "$root" "$fresh/tileforge"
cd "$fresh/tileforge"
CI=true taskset -c "$cores" bash .ci/run 2>&1 | tee "$fresh/ci.log" | grep -E '^== |^[a-z].* +[0-9]+ s$|tests passed|tests failed'
