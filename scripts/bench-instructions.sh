#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind: the same figure on a busy or a quiet machine) of the
# benchmarks whose target is TF_BENCH_TARGET(Name, "instructions <= N") (bench/BenchTarget.h). Each is
# run alone under callgrind, counting only its measured loop (bench/Instructions.h); the count per
# iteration goes into its results as the counter "instructions" and bench/check_targets.py prints it
# with its target. Exit 1 when one is missed.
#   scripts/bench-instructions.sh [FILTER]    (a substring of "<program> <benchmark>"; default all)
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-}"
bash scripts/deps.sh
command -v valgrind >/dev/null || { echo "bench-instructions.sh needs valgrind" >&2; exit 1; }
cmake --preset release >/dev/null
programs="$(grep -l '"instructions <=' bench/*_bench.cpp | xargs -n1 basename | sed 's/\.cpp$//')"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -le 8 ] || jobs=8
# shellcheck disable=SC2086
cmake --build --preset release -j "$jobs" --target $programs >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TF_SOURCE_DIR="$PWD"
results=()
for program in $programs; do
  exe="build/release/bench/$program"
  names="$(sed -n 's/^TF_BENCH_TARGET(\([^,]*\), "instructions <=.*/\1/p' "bench/$program.cpp")"
  for name in $names; do
    [[ -z "$filter" || "$program $name" == *"$filter"* ]] || continue
    out="$work/${program}-${name//\//_}"
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out.cg" \
      "$exe" --benchmark_filter="^${name}(/|\$)" --benchmark_out="$out.json" --benchmark_out_format=json \
      >/dev/null 2>&1 || true
    total="$(awk '/^summary:|^totals:/ {print $2; exit}' "$out.cg" 2>/dev/null || echo 0)"
    python3 - "$out.json" "$name" "${total:-0}" <<'PY'
import json, sys
path, name, total = sys.argv[1], sys.argv[2], int(sys.argv[3])
try:
    doc = json.load(open(path))
except (OSError, ValueError):
    doc = {"context": {}, "benchmarks": []}
runs = [r for r in doc.get("benchmarks", []) if r.get("run_type", "iteration") == "iteration"]
iterations = sum(r.get("iterations", 0) for r in runs)
for r in runs:
    r["instructions"] = total / iterations if iterations else 0
doc["context"] = {k: v for k, v in doc.get("context", {}).items()
                  if k.startswith("target " + name + " ") and v.startswith("instructions ")}
if not doc["context"]:
    doc["context"] = {"target " + name + " instructions": "instructions <= 0"}
json.dump(doc, open(path, "w"))
PY
    results+=("$out.json")
  done
done
[ "${#results[@]}" -gt 0 ] || { echo "no instruction targets matched" >&2; exit 1; }
python3 bench/check_targets.py "${results[@]}"
