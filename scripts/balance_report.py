#!/usr/bin/env python3
"""Builds the balance report from the runs' CSV lines (tileforge --result-csv), wherever they ran.

    python3 scripts/balance_report.py DIR      (scripts/balance.sh --report DIR)

Reads every *.csv file under DIR except the report's own (runs.csv, summary.csv), and writes into DIR:
runs.csv (every run, with a header), summary.csv (per level and profile) and report.html (plots embedded,
tables). Prints the levels outside the target curve of tools/levels/make_levels.py; exits 1 when there
are no runs.
"""

import base64
import csv
import html
import importlib.util
import io
import os
import statistics
import sys

COLUMNS = ["level", "profile", "seed", "result", "frames", "damage_taken", "pictures_forged", "drags", "min_drags",
           "picture_min_drags", "picture_drags"]
SUMMARY = ["level", "profile", "runs", "wins", "win_rate", "median_seconds", "median_damage", "mean_pictures",
           "drags_per_picture", "min_drags_per_picture", "unfinished", "target_low", "target_high", "in_band"]
PROFILE_ORDER = ["new", "median", "expert"]
COLOURS = {"new": "#EB5757", "median": "#2F80ED", "expert": "#27AE60"}
FPS = 60.0


def load_levels_tool(root):
    spec = importlib.util.spec_from_file_location("make_levels", os.path.join(root, "tools", "levels", "make_levels.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def read_runs(folder):
    runs = []
    for base, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith(".csv") or (base == folder and name in ("runs.csv", "summary.csv")):
                continue
            with open(os.path.join(base, name), newline="") as f:
                for row in csv.reader(f):
                    if not row or row[0] == "level":
                        continue
                    if len(row) != len(COLUMNS):
                        print("balance: %s: a line of %d fields, not %d: skipped" % (name, len(row), len(COLUMNS)),
                              file=sys.stderr)
                        continue
                    run = dict(zip(COLUMNS, row))
                    for key in ("level", "seed", "frames", "pictures_forged", "drags", "min_drags"):
                        run[key] = int(run[key])
                    run["damage_taken"] = float(run["damage_taken"])
                    runs.append(run)
    runs.sort(key=lambda r: (r["level"], profile_rank(r["profile"]), r["seed"]))
    return runs


def profile_rank(name):
    return PROFILE_ORDER.index(name) if name in PROFILE_ORDER else len(PROFILE_ORDER)


def ints(text):
    return [int(v) for v in text.split(";") if v != ""]


def summarise(runs, levels_tool):
    groups = {}
    for r in runs:
        groups.setdefault((r["level"], r["profile"]), []).append(r)
    rows = []
    for (level, profile), rs in sorted(groups.items(), key=lambda kv: (kv[0][0], profile_rank(kv[0][1]))):
        wins = sum(1 for r in rs if r["result"] == "won")
        pictures = sum(r["pictures_forged"] for r in rs)
        band = levels_tool.target_band(profile, level)
        rate = wins / len(rs)
        rows.append({
            "level": level, "profile": profile, "runs": len(rs), "wins": wins, "win_rate": round(rate, 3),
            "median_seconds": round(statistics.median(r["frames"] for r in rs) / FPS, 1),
            "median_damage": round(statistics.median(r["damage_taken"] for r in rs), 1),
            "mean_pictures": round(pictures / len(rs), 2),
            "drags_per_picture": round(sum(r["drags"] for r in rs) / pictures, 2) if pictures else "",
            "min_drags_per_picture": round(sum(r["min_drags"] for r in rs) / pictures, 2) if pictures else "",
            "unfinished": sum(1 for r in rs if r["result"] == "unfinished"),
            "target_low": band[0] if band else "", "target_high": band[1] if band else "",
            "in_band": ("yes" if band[0] <= rate <= band[1] else "no") if band else "",
        })
    return rows


def picture_minimums(runs):
    """Per level: for each picture number, the minimum drags of that picture over the runs."""
    out = {}
    for r in runs:
        for i, m in enumerate(ints(r["picture_min_drags"])):
            out.setdefault(r["level"], {}).setdefault(i + 1, []).append(m)
    return out


def write_csv(path, header, rows):
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(header)
        for row in rows:
            w.writerow([row[k] for k in header])


def plots(summary, runs):
    """The report's figures as PNG bytes."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    levels = sorted({s["level"] for s in summary})
    profiles = sorted({s["profile"] for s in summary}, key=profile_rank)
    by = {(s["level"], s["profile"]): s for s in summary}
    figures = []

    def finish(fig, ax, title, ylabel):
        ax.set_title(title)
        ax.set_xlabel("level")
        ax.set_ylabel(ylabel)
        ax.set_xticks(levels)
        ax.grid(alpha=0.3)
        ax.legend()
        buf = io.BytesIO()
        fig.tight_layout()
        fig.savefig(buf, format="png", dpi=100)
        plt.close(fig)
        figures.append((title, buf.getvalue()))

    fig, ax = plt.subplots(figsize=(9, 4.5))
    for p in profiles:
        xs = [l for l in levels if (l, p) in by]
        colour = COLOURS.get(p)
        for l in xs:
            s = by[(l, p)]
            if s["target_low"] != "":
                ax.fill_between([l - 0.3, l + 0.3], s["target_low"] * 100, s["target_high"] * 100, color=colour,
                                alpha=0.12, linewidth=0)
        # a little apart, so equal rates do not hide each other
        shift = (profile_rank(p) - 1) * 0.08
        ax.plot([l + shift for l in xs], [by[(l, p)]["win_rate"] * 100 for l in xs], "o-", color=colour, label=p)
    ax.set_ylim(-5, 105)
    finish(fig, ax, "Win rate per level (shaded: the target band)", "won, % of runs")

    fig, ax = plt.subplots(figsize=(9, 4.5))
    for p in profiles:
        xs = [l for l in levels if (l, p) in by]
        ax.plot(xs, [by[(l, p)]["median_seconds"] for l in xs], "o-", color=COLOURS.get(p), label=p)
    finish(fig, ax, "Median duration per level (start tap to the end)", "seconds")

    fig, ax = plt.subplots(figsize=(9, 4.5))
    width = 0.8 / max(len(profiles), 1)
    for i, p in enumerate(profiles):
        for l in levels:
            values = [r["damage_taken"] for r in runs if r["level"] == l and r["profile"] == p]
            if values:
                ax.boxplot(values, positions=[l - 0.4 + width * (i + 0.5)], widths=width * 0.9, patch_artist=True,
                           boxprops={"facecolor": COLOURS.get(p, "#999"), "alpha": 0.6}, medianprops={"color": "#1E2A3A"},
                           showfliers=False, manage_ticks=False)
        ax.plot([], [], "s", color=COLOURS.get(p), label=p)
    finish(fig, ax, "Damage taken per level (a defeat takes all the health)", "health lost")

    fig, ax = plt.subplots(figsize=(9, 4.5))
    for p in profiles:
        xs = [l for l in levels if (l, p) in by and by[(l, p)]["drags_per_picture"] != ""]
        ax.plot(xs, [by[(l, p)]["drags_per_picture"] for l in xs], "o-", color=COLOURS.get(p), label=p + ": drags made")
        ax.plot(xs, [by[(l, p)]["min_drags_per_picture"] for l in xs], "x--", color=COLOURS.get(p), alpha=0.7,
                label=p + ": the minimum")
    finish(fig, ax, "Drags per forged picture against the minimum", "drags")
    return figures


def write_html(path, summary, runs, figures, minimums, outside):
    esc = html.escape
    out = ["<!doctype html><html><head><meta charset='utf-8'><title>Tileforge balance report</title><style>",
           "body{font-family:sans-serif;margin:24px;color:#1E2A3A} table{border-collapse:collapse;margin:12px 0}",
           "td,th{border:1px solid #ccd;padding:3px 8px;text-align:right} th{background:#eef} .no{background:#fdd}",
           ".yes{background:#dfd} img{max-width:100%}</style></head><body>",
           "<h1>Balance report</h1>",
           "<p>%d runs: %s.</p>" % (len(runs), ", ".join("%s %d" % (p, sum(1 for r in runs if r["profile"] == p))
                                                       for p in sorted({r["profile"] for r in runs}, key=profile_rank)))]
    if outside:
        out.append("<p><b>Outside the target curve:</b> %s</p>" % esc("; ".join(outside)))
    else:
        out.append("<p><b>Every level with a target lies inside its band.</b></p>")
    for title, png in figures:
        out.append("<h2>%s</h2><img alt='%s' src='data:image/png;base64,%s'>" % (esc(title), esc(title),
                                                                               base64.b64encode(png).decode()))
    out.append("<h2>Per level and profile</h2><table id='summary'><tr>%s</tr>" % "".join("<th>%s</th>" % c for c in SUMMARY))
    for s in summary:
        cells = []
        for c in SUMMARY:
            cls = " class='%s'" % s["in_band"] if c == "in_band" and s["in_band"] else ""
            cells.append("<td%s>%s</td>" % (cls, esc(str(s[c]))))
        out.append("<tr>%s</tr>" % "".join(cells))
    out.append("</table>")
    out.append("<h2>Minimum drags of each level's pictures</h2><p>Per picture of the level, in the order dealt: "
               "the median, and the range over the runs that reached it.</p><table id='pictures'><tr><th>level</th>"
               "<th>pictures (median min drags [range], runs)</th></tr>")
    for level in sorted(minimums):
        parts = []
        for number, values in sorted(minimums[level].items()):
            parts.append("#%d: %g [%d-%d], %d" % (number, statistics.median(values), min(values), max(values), len(values)))
        out.append("<tr><td>%d</td><td style='text-align:left'>%s</td></tr>" % (level, esc("; ".join(parts))))
    out.append("</table><p>Every run is in runs.csv; these tables are summary.csv.</p></body></html>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    levels_tool = load_levels_tool(root)
    runs = read_runs(folder)
    if not runs:
        print("balance: no run lines under %s" % folder, file=sys.stderr)
        return 1
    summary = summarise(runs, levels_tool)
    write_csv(os.path.join(folder, "runs.csv"), COLUMNS, runs)
    write_csv(os.path.join(folder, "summary.csv"), SUMMARY, summary)
    outside = ["level %d %s won %d%% (target %d-%d%%)" % (s["level"], s["profile"], round(s["win_rate"] * 100),
                                                        round(s["target_low"] * 100), round(s["target_high"] * 100))
               for s in summary if s["in_band"] == "no"]
    write_html(os.path.join(folder, "report.html"), summary, runs, plots(summary, runs), picture_minimums(runs), outside)
    print("level  profile  runs  won   median s  damage  pictures  drags/min")
    for s in summary:
        print("%5d  %-7s  %4d  %3.0f%%  %8.1f  %6.1f  %8.2f  %s/%s%s" % (
            s["level"], s["profile"], s["runs"], s["win_rate"] * 100, s["median_seconds"], s["median_damage"],
            s["mean_pictures"], s["drags_per_picture"], s["min_drags_per_picture"],
            "" if s["in_band"] != "no" else "   outside %d-%d%%" % (s["target_low"] * 100, s["target_high"] * 100)))
    print("balance: %s" % ("outside the target curve: " + "; ".join(outside) if outside else
                           "every level with a target lies inside its band"))
    print("balance: report in %s" % os.path.join(folder, "report.html"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
