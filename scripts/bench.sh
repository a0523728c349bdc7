#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them. Extra arguments go to every benchmark program
# (for example --benchmark_filter=Update).
#   scripts/bench.sh --check   runs them all and prints each target (TF_BENCH_TARGET, beside its
#                              benchmark) with what was measured; exits 1 when a target is missed
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
results=build/release/bench-results
if [ "$check" = 1 ]; then
  rm -rf "$results"
  mkdir -p "$results"
fi
status=0
for b in build/release/bench/*_bench; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  echo "== $name"
  if [ "$check" = 1 ]; then
    "$b" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@" || status=1
  else
    "$b" "$@" || status=1
  fi
done
if [ "$check" = 1 ]; then
  echo "== targets"
  python3 bench/check_targets.py "$results"/*.json || status=1
fi
exit $status
