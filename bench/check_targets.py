#!/usr/bin/env python3
"""Compares the benchmarks' targets (TF_BENCH_TARGET, bench/BenchTarget.h) with what was measured.

Reads the JSON files that the benchmark programs wrote (--benchmark_out_format=json), prints one row
per target and run (benchmark, target, measured, ratio, pass or short) and exits 1 when one is short.
    python3 bench/check_targets.py build/release/bench-results/*.json
"""
import json
import re
import statistics
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
SPEC = re.compile(r"^(\S+)\s+(<=|>=)\s+([0-9.eE+-]+)(?:\s+(ns|us|ms|s))?(?:\s+over\s+(\S+))?$")


def measure(run, what, unit):
    """The run's value of `what`, in `unit` for times (counters without a unit as they are)."""
    if what in ("cpu_time", "real_time"):
        seconds = run[what] * UNITS[run.get("time_unit", "ns")]
        return seconds / UNITS[unit or "s"]
    if what not in run:
        raise KeyError(f"no counter {what}")
    return run[what] / UNITS[unit] if unit else run[what]


def runs_of(runs, name):
    """The runs (repetitions folded to their median) of a benchmark and its arguments, by run name."""
    found = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration":
            continue
        run_name = run.get("run_name", run["name"])
        if run_name == name or run_name.startswith(name + "/"):
            found.setdefault(run_name, []).append(run)
    return found


def check(path):
    with open(path) as f:
        doc = json.load(f)
    runs = doc.get("benchmarks", [])
    rows = []
    for key, spec in sorted(doc.get("context", {}).items()):
        if not key.startswith("target "):
            continue
        name = key[len("target "):].split(" ", 1)[0]
        m = SPEC.match(spec)
        if not m:
            rows.append((name, spec, "bad target", "", "short"))
            continue
        what, op, value, unit, baseline = m.group(1), m.group(2), float(m.group(3)), m.group(4), m.group(5)
        unit_text = f" {unit}" if unit else ""
        found = runs_of(runs, name)
        if what == "instructions" and not any("instructions" in r for rs in found.values() for r in rs):
            continue  # counted under callgrind by scripts/bench-instructions.sh
        if not found:
            rows.append((name, spec, "not run", "", "short"))
            continue
        base = None
        if baseline:
            base_runs = runs_of(runs, baseline)
            if not base_runs:
                rows.append((name, spec, f"{baseline} not run", "", "short"))
                continue
            base = statistics.median(measure(r, what, unit) for rs in base_runs.values() for r in rs)
        for run_name, rs in sorted(found.items()):
            if any(r.get("error_occurred") for r in rs):
                message = next(r.get("error_message", "") for r in rs if r.get("error_occurred"))
                rows.append((run_name, spec, f"error: {message}", "", "short"))
                continue
            try:
                got = statistics.median(measure(r, what, unit) for r in rs)
            except KeyError as e:
                rows.append((run_name, spec, str(e).strip("'\""), "", "short"))
                continue
            if base is not None:
                got -= base
            ok = got <= value if op == "<=" else got >= value
            ratio = got / value if value else (0.0 if got == 0 else float("inf"))
            rows.append((run_name, spec, f"{got:.4g}{unit_text}", f"{ratio:.2f}", "pass" if ok else "short"))
    return rows


def main(paths):
    rows = [row for path in paths for row in check(path)]
    if not rows:
        print("no targets found")
        return 1
    header = ("benchmark", "target", "measured", "ratio", "result")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
    for row in [header] + rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip())
    short = sum(r[4] == "short" for r in rows)
    print(f"{len(rows) - short} targets met, {short} short")
    return 1 if short else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
