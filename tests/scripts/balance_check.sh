#!/usr/bin/env bash
# scripts/balance.sh end to end with the game under test: two seeds of the median profile on every
# level (24 runs, in parallel), then the report's numbers checked against its CSV.
# Usage: tests/scripts/balance_check.sh GAME OUT
set -euo pipefail
cd "$(dirname "$0")/../.."
game="$1"
out="$2"
rm -rf "$out"
start=$SECONDS
BALANCE_OUT="$out" TILEFORGE="$game" bash scripts/balance.sh 2 median >"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
echo "balance.sh 2 median: $((SECONDS - start)) s"
python3 tests/scripts/check_balance.py "$out" 24
