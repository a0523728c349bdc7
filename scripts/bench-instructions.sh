#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind: the same figure on a busy or a quiet machine) of the
# benchmarks that carry an instruction target. A target is one line beside its benchmark:
#   // target <program>/<benchmark filter>: <= <instructions> instructions per iteration
# Each is run alone under callgrind, counting only its measured loop (bench/Instructions.h), and the
# count per iteration is printed with its target; exit 1 when one is over.
#   scripts/bench-instructions.sh [FILTER]    (a substring of "<program>/<benchmark>"; default all)
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-}"
bash scripts/deps.sh
command -v valgrind >/dev/null || { echo "bench-instructions.sh needs valgrind" >&2; exit 1; }
cmake --preset release >/dev/null
programs="$(grep -h '^// target ' bench/*_bench.cpp | sed -n 's|^// target \([^/]*\)/.*|\1|p' | sort -u)"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -le 8 ] || jobs=8
# shellcheck disable=SC2086
cmake --build --preset release -j "$jobs" --target $programs >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TF_SOURCE_DIR="$PWD"
status=0
while IFS= read -r line; do
  name="$(sed -n 's|^// target \([^:]*\): <= \([0-9]*\) instructions per iteration.*|\1|p' <<<"$line")"
  target="$(sed -n 's|^// target \([^:]*\): <= \([0-9]*\) instructions per iteration.*|\2|p' <<<"$line")"
  [ -n "$name" ] || continue
  [[ -z "$filter" || "$name" == *"$filter"* ]] || continue
  program="${name%%/*}"
  bench="${name#*/}"
  out="$work/cg.out"
  rm -f "$out"
  json="$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
    "build/release/bench/$program" --benchmark_filter="^${bench}(/|$)" --benchmark_format=json 2>/dev/null || true)"
  iterations="$(python3 -c 'import json,sys; b=json.loads(sys.stdin.read())["benchmarks"]; print(b[0]["iterations"] if b else 0)' <<<"$json" 2>/dev/null || echo 0)"
  total="$(awk '/^summary:|^totals:/ {print $2; exit}' "$out" 2>/dev/null || echo 0)"
  if [ "${iterations:-0}" -le 0 ] || [ -z "$total" ]; then
    echo "$name: did not run" >&2
    status=1
    continue
  fi
  per=$((total / iterations))
  verdict=ok
  [ "$per" -le "$target" ] || { verdict=OVER; status=1; }
  printf '%-44s %12d instructions per iteration (target <= %d) %s\n' "$name" "$per" "$target" "$verdict"
done < <(grep -h '^// target ' bench/*_bench.cpp)
exit $status
