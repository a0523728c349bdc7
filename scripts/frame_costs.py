#!/usr/bin/env python3
"""Per-frame instruction counts of a level, from a callgrind file dumped before every frame.

    frame_costs.py CALLGRIND_FILE LOG [--top N]

CALLGRIND_FILE was written with --dump-before on the frame and --combine-dumps=yes: part k+1 holds the
cost of frame k. LOG is the game's --log-frames output: the level runs from the frame after the one
that logged "Start playing" to the last frame. Prints the level's median and largest frames, every frame
above twice the median with the functions that cost most in it (self cost), and exits 1 when there is one.
"""
import re
import statistics
import sys


def parts(path):
    """Yields (part number, total, {function: self cost}) for each dump."""
    names = {}
    part, total, costs, fn, after_call = None, 0, {}, None, False
    fn_re = re.compile(r"^c?fn=\((\d+)\)(?: (.*))?$")
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("part:"):
                if part is not None:
                    yield part, total, costs
                part, total, costs, fn, after_call = int(line.split()[1]), 0, {}, None, False
                continue
            if line.startswith("summary:"):
                total = int(line.split()[1])
                continue
            m = fn_re.match(line.rstrip("\n"))
            if m:
                if m.group(2):
                    names[m.group(1)] = m.group(2)
                if line.startswith("fn="):
                    fn = names.get(m.group(1), m.group(1))
                continue
            if line.startswith("calls="):
                after_call = True
                continue
            if fn is not None and (line[:1].isdigit() or line[:1] in ("+", "-", "*")):
                fields = line.split()
                if len(fields) >= 2 and fields[-1].isdigit():
                    if after_call:
                        after_call = False
                    else:
                        costs[fn] = costs.get(fn, 0) + int(fields[-1])
    if part is not None:
        yield part, total, costs


def main():
    path, log = sys.argv[1], sys.argv[2]
    top = int(sys.argv[sys.argv.index("--top") + 1]) if "--top" in sys.argv else 8
    start = None
    with open(log, errors="replace") as f:
        for line in f:
            m = re.match(r"\[frame (\d+)\] .*Start playing", line)
            if m and start is None:
                start = int(m.group(1))
    if start is None:
        print("the level never started (no \"Start playing\" in the log)", file=sys.stderr)
        return 2
    frames = {}
    details = {}
    for part, total, costs in parts(path):
        frame = part - 1  # part 1 is exec to the first frame
        if frame > start:
            frames[frame] = total
            details[frame] = costs
    if not frames:
        print("no frames after the level started", file=sys.stderr)
        return 2
    last = max(frames)
    frames.pop(last, None)  # the last part runs on to the exit
    median = statistics.median(frames.values())
    worst = max(frames, key=frames.get)
    spikes = [k for k in sorted(frames) if frames[k] > 2 * median]
    print(f"level: frames {start + 1}..{last - 1} ({len(frames)}), median {median:,.0f} instructions, "
          f"largest {frames[worst]:,} (frame {worst}, {frames[worst] / median:.2f}x the median)")
    for k in spikes:
        costly = sorted(details[k].items(), key=lambda kv: -kv[1])[:top]
        print(f"frame {k}: {frames[k]:,} ({frames[k] / median:.2f}x)")
        for name, cost in costly:
            print(f"    {cost:>12,}  {name[:140]}")
    print(f"{len(spikes)} frame(s) above 2x the median (target: none)")
    return 1 if spikes else 0


if __name__ == "__main__":
    sys.exit(main())
