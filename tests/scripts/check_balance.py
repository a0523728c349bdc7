#!/usr/bin/env python3
"""Checks a balance report against its own runs: runs.csv holds the expected number of runs, one per
level and seed, each a finished level; summary.csv and the report's table say what runs.csv says.

    check_balance.py OUT RUNS
"""

import csv
import html
import os
import re
import statistics
import sys


def fail(why):
    print("check_balance: " + why)
    sys.exit(1)


def main():
    out, expected = sys.argv[1], int(sys.argv[2])
    with open(os.path.join(out, "runs.csv"), newline="") as f:
        runs = list(csv.DictReader(f))
    if len(runs) != expected:
        fail("%d runs in runs.csv, not %d" % (len(runs), expected))
    keys = {(r["level"], r["profile"], r["seed"]) for r in runs}
    if len(keys) != len(runs):
        fail("a run is there twice")
    for r in runs:
        if r["result"] not in ("won", "lost"):
            fail("level %s seed %s did not finish: %s" % (r["level"], r["seed"], r["result"]))
        forged, drags, fewest = int(r["pictures_forged"]), int(r["drags"]), int(r["min_drags"])
        minimums = [int(v) for v in r["picture_min_drags"].split(";") if v]
        made = [int(v) for v in r["picture_drags"].split(";") if v]
        if len(minimums) != len(made) or len(minimums) < forged or drags < fewest or sum(minimums[:forged]) != fewest:
            fail("the drags of level %s seed %s do not add up: %s" % (r["level"], r["seed"], r))
    with open(os.path.join(out, "summary.csv"), newline="") as f:
        summary = {(s["level"], s["profile"]): s for s in csv.DictReader(f)}
    groups = {}
    for r in runs:
        groups.setdefault((r["level"], r["profile"]), []).append(r)
    if set(groups) != set(summary):
        fail("summary.csv has other levels than runs.csv")
    page = open(os.path.join(out, "report.html")).read()
    rows = re.findall(r"<tr>(<td.*?)</tr>", page.split("id='summary'")[1].split("</table>")[0])
    table = [[html.unescape(c) for c in re.findall(r"<td[^>]*>(.*?)</td>", row)] for row in rows]
    if len(table) != len(summary) or len(re.findall(r"<img ", page)) != 4:
        fail("the report has %d table rows and %d plots" % (len(table), len(re.findall(r"<img ", page))))
    for key, rs in groups.items():
        s = summary[key]
        wins = sum(r["result"] == "won" for r in rs)
        pictures = sum(int(r["pictures_forged"]) for r in rs)
        want = {
            "runs": len(rs), "wins": wins, "win_rate": round(wins / len(rs), 3),
            "median_seconds": round(statistics.median(int(r["frames"]) for r in rs) / 60.0, 1),
            "median_damage": round(statistics.median(float(r["damage_taken"]) for r in rs), 1),
            "drags_per_picture": round(sum(int(r["drags"]) for r in rs) / pictures, 2) if pictures else "",
        }
        for column, value in want.items():
            if str(s[column]) != str(value):
                fail("level %s %s: summary %s is %s, the runs say %s" % (key[0], key[1], column, s[column], value))
        row = next((t for t in table if t[0] == key[0] and t[1] == key[1]), None)
        if row is None or row[2:5] != [str(len(rs)), str(wins), str(s["win_rate"])]:
            fail("the report's row for level %s %s is %s" % (key[0], key[1], row))
    print("check_balance: %d runs, the summary and the report agree with them" % len(runs))


if __name__ == "__main__":
    main()
