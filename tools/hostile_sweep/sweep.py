#!/usr/bin/env python3
"""Hostile-content sweep: about 200 mutations of the shipped content (truncations, bit flips, huge counts
and lengths, deep nesting, paths leaving the root, links, bad enums, wrong types), each through
`--check-content` and a short headless run of the game (an AddressSanitizer build), every file it opens
traced. It reports, per mutation:

  CRASH     a signal or a sanitizer report, in the check or the run
  OOM       the sanitizer's memory limit, or an allocation it refused
  HANG      the check or the run did not end within its time limit
  OUTSIDE   a file opened outside the content root (a decoy beside it, or through a link)
  UNNOTICED the check passed, but the game failed: an error exit, an error logged, or no start menu

Not a CI test: it takes minutes and its limits are wall-clock. Each finding's logs are kept in
OUT/<mutation>/. The mutations are the same on every run (one fixed seed).

  tools/hostile_sweep/sweep.py [--game build/asan/tileforge] [--out build/hostile-sweep] [--jobs 3]
                               [--only SUBSTRING] [--list]
Exit status 1 when anything was found.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "_Game"
CONTENT_SUFFIXES = (".json", ".glb", ".png", ".ogg", ".wav", ".txt")
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")
OOM_REPORTS = ("allocation-size-too-big", "out of memory", "rss-limit", "hard rss limit", "requested allocation size")
DECOY = "decoy-outside-the-root"

# ---------------------------------------------------------------------------------------------------
# Mutations: (name, apply(root, outside), level to play or None). `apply` edits the copy at root.


def read(p):
    return Path(p).read_bytes()


def write(p, data):
    p = Path(p)
    if p.is_symlink() or p.exists():
        p.unlink()  # the copy's files are hard links into the source tree: never write through them
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_bytes(data if isinstance(data, bytes) else data.encode())


def edit_json(p, fn):
    j = json.loads(read(p))
    fn(j)
    write(p, json.dumps(j, indent=1))


def leaves(j, path=()):
    """Every (path, value) of a JSON document's scalars, in document order."""
    if isinstance(j, dict):
        for k, v in j.items():
            yield from leaves(v, path + (k,))
    elif isinstance(j, list):
        for i, v in enumerate(j):
            yield from leaves(v, path + (i,))
    else:
        yield path, j


def containers(j, path=()):
    if isinstance(j, (dict, list)):
        yield path, j
        for k, v in (j.items() if isinstance(j, dict) else enumerate(j)):
            yield from containers(v, path + (k,))


def set_at(j, path, value):
    for k in path[:-1]:
        j = j[k]
    j[path[-1]] = value


def field(path):
    return ".".join(str(k) for k in path) or "(root)"


def binary_mutations(rel, level):
    out = []

    def add(kind, fn):
        out.append((f"{rel}: {kind}", fn, level))

    def truncate(fraction=None, size=None):
        def fn(r, o):
            data = read(r / rel)
            write(r / rel, data[: size if size is not None else int(len(data) * fraction)])
        return fn

    def poke(offset, value):
        def fn(r, o):
            data = bytearray(read(r / rel))
            at = offset if offset >= 0 else len(data) + offset
            if 0 <= at <= len(data) - len(value):
                data[at:at + len(value)] = value
            write(r / rel, bytes(data))
        return fn

    def flip(offset, bit):
        def fn(r, o):
            data = bytearray(read(r / rel))
            at = offset if offset >= 0 else len(data) + offset
            if 0 <= at < len(data):
                data[at] ^= 1 << bit
            write(r / rel, bytes(data))
        return fn

    add("empty", truncate(size=0))
    add("cut to 12 bytes", truncate(size=12))
    add("cut to a third", truncate(1 / 3))
    add("cut to two thirds", truncate(2 / 3))
    for off in (0, 13, 26):
        add(f"bit flip at {off}", flip(off, 3))
    add("bit flip in the middle", lambda r, o: flip(len(read(r / rel)) // 2, 5)(r, o))
    add("bit flip near the end", flip(-9, 1))
    add("huge length at 8", poke(8, b"\x7f\xff\xff\xff"))
    add("huge length at 12", poke(12, b"\xff\xff\xff\x7f"))
    add("huge count at 33", poke(33, b"\xff\xff\xff\xff"))
    return out


def json_mutations(rel, level, rng, per_file):
    out = []

    def add(kind, fn):
        out.append((f"{rel}: {kind}", fn, level))

    doc = json.loads(read(CONTENT / rel))
    scalars = list(leaves(doc))
    numbers = [(p, v) for p, v in scalars if isinstance(v, (int, float)) and not isinstance(v, bool)]
    strings = [(p, v) for p, v in scalars if isinstance(v, str) and v]
    paths = [(p, v) for p, v in strings if "/" in v or str(p[-1]).lower() in ("audioclip", "clips", "$prefab", "uri")]
    lists = [(p, v) for p, v in containers(doc) if isinstance(v, list) and v]

    add("cut in half", lambda r, o: write(r / rel, read(r / rel)[: len(read(r / rel)) // 2]))
    add("nested 100000 deep", lambda r, o: write(r / rel, b'{"deep":' + b"[" * 100000 + b"]" * 100000 + b"," +
                                                 read(r / rel).lstrip()[1:]))

    def setter(p, value):
        return lambda r, o: edit_json(r / rel, lambda j: set_at(j, p, value))

    for p, v in rng.sample(numbers, min(len(numbers), per_file)):
        value = rng.choice([2147483647, -2147483648, -1, 1e308, 99, 0])
        add(f"{field(p)} = {value}", setter(p, value))
    for p, v in rng.sample(strings, min(len(strings), max(1, per_file // 2))):
        value = rng.choice([{"x": 1}, 7, "", "\u00ff" * 70000])
        add(f"{field(p)} = {json.dumps(value)[:24]}", setter(p, value))
    for p, v in paths[:1]:
        add(f"{field(p)} climbs out", setter(p, f"../../../outside/{DECOY}"))
        add(f"{field(p)} absolute", lambda r, o, p=p: edit_json(r / rel, lambda j: set_at(j, p, str(o / DECOY))))
    if lists:
        p, v = lists[rng.randrange(len(lists))]
        def grow(j, p=p):
            target = j
            for k in p:
                target = target[k]
            target.extend([target[0]] * 100000)
        add(f"{field(p)} grows by 100000", lambda r, o, grow=grow: edit_json(r / rel, grow))
    return out


def link_mutations():
    out = []

    def link_file(rel):
        def fn(r, o):
            shutil.copyfile(CONTENT / rel, o / Path(rel).name)
            (r / rel).unlink()
            os.symlink(o / Path(rel).name, r / rel)
        return fn

    def link_folder(rel):
        def fn(r, o):
            shutil.copytree(CONTENT / rel, o / Path(rel).name)
            shutil.rmtree(r / rel)
            os.symlink(o / Path(rel).name, r / rel)
        return fn

    for rel in ("Audio/Hit.ogg", "Art/Characters/Brute.glb", "Resources/AdNetworkSettings.json",
                "Data/Levels/Level01.json", "Art/Fonts/Quicksand-Bold.atlas.png"):
        out.append((f"{rel}: a link to a copy outside", link_file(rel), None))
    for rel in ("Data/Levels", "Art/Fonts", "Prefabs/Menus", "Animation"):
        out.append((f"{rel}/: a link to a copy outside", link_folder(rel), None))
    out.append(("Art/Characters/Brute.glb: a link to /dev/zero",
                lambda r, o: ((r / "Art/Characters/Brute.glb").unlink(), os.symlink("/dev/zero", r / "Art/Characters/Brute.glb")),
                None))
    return out


def level_of(rel):
    m = re.search(r"Level(\d\d)\.(scene\.)?json$", rel)
    return int(m.group(1)) if m else None


def mutations():
    rng = random.Random(20270103)
    binaries = ["Art/Feedbacks/FeedbackAtlas.png", "Art/Fonts/Quicksand-Bold.atlas.png", "Art/Characters/Brute.glb",
                "Art/Environment/Crates.glb", "Audio/Hit.ogg", "Audio/Music.ogg"]
    weapons = sorted(p.relative_to(CONTENT).as_posix() for p in (CONTENT / "Art/Weapons").rglob("*.png"))[:1]
    jsons = ["Animation/Enemy.json", "Audio/Data/Hit.json", "Data/Levels/Level02.json", "Data/Levels/LevelSequence.json",
             "Resources/AdNetworkSettings.json", "Resources/MorvalenConstants.json", "Resources/SaveMaster.json",
             "Resources/MorvalenFrameworkSettings.json", "Data/Framework/SceneSettings.json", "Data/Saves/PlayerSave.json",
             "Art/Fonts/Quicksand-Bold.json", "Prefabs/Ads/TestInterstitial.prefab.json",
             "Prefabs/Combat/EnemyBrute.prefab.json", "Scenes/Start.scene.json", "Scenes/Level02.scene.json"]
    out = []
    for rel in binaries + weapons:
        out += binary_mutations(rel, None)
    for rel in jsons:
        out += json_mutations(rel, level_of(rel), rng, 3)
    out += link_mutations()
    out.append(("Prefabs/Ads/TestInterstitial.prefab.json: missing",
                lambda r, o: (r / "Prefabs/Ads/TestInterstitial.prefab.json").unlink(), None))
    out.append(("Data/Levels/Level03.json: missing", lambda r, o: (r / "Data/Levels/Level03.json").unlink(), 3))
    return out


# ---------------------------------------------------------------------------------------------------
# Running one mutation.


def run(cmd, cwd, limit, trace):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    # LeakSanitizer cannot run under ptrace (it fails every run): leaks are the test suite's to find.
    env["ASAN_OPTIONS"] = "detect_leaks=0:hard_rss_limit_mb=3072:max_allocation_size_mb=1024:allocator_may_return_null=0"
    full = ["strace", "-f", "-qq", "-e", "trace=open,openat,openat2", "-o", str(trace)] + cmd
    # A session of its own, so that a hung game goes with its tracer (strace killed alone lets it run on).
    p = subprocess.Popen(full, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         start_new_session=True)
    try:
        out, _ = p.communicate(timeout=limit)
        return p.returncode, out.decode(errors="replace"), False
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, _ = p.communicate()
        return None, out.decode(errors="replace"), True


def opened_outside(trace, root, outside):
    found = set()
    if not trace.exists():
        return found
    root_real = os.path.realpath(root)
    for line in trace.read_text(errors="replace").splitlines():
        m = re.search(r'open(?:at2?)?\((?:[^,]*, )?"([^"]*)"', line)
        if not m:
            continue
        path = m.group(1)
        if DECOY in path or path.startswith(str(outside)):
            found.add(path)
        elif path.startswith(str(root)) and os.path.lexists(path):
            real = os.path.realpath(path)
            if not (real == root_real or real.startswith(root_real + os.sep)):
                found.add(f"{path} -> {real}")
    return found


def judge(args, index, name, apply, level):
    work = Path(tempfile.mkdtemp(prefix="tf-sweep-"))
    root = work / "content" / "_Game"
    outside = work / "outside"
    outside.mkdir(parents=True)
    (outside / DECOY).write_text("a file the game must never open\n")
    shutil.copytree(CONTENT, root, copy_function=os.link)
    findings = []
    try:
        apply(root, outside)
    except Exception as e:  # a mutation that does not apply to this file
        shutil.rmtree(work, ignore_errors=True)
        return name, ["SKIPPED " + str(e)], "", None
    game = str(Path(args.game).resolve())
    content = ["--content", str(root)]
    check_code, check_out, check_hung = run([game, "--check-content"] + content, work, args.check_limit,
                                            work / "check.trace")
    play_args = [game, "--headless", "--frames", str(args.frames), "--data", str(work / "data")] + content
    if level:
        play_args += ["--level", str(level)]
    play_code, play_out, play_hung = run(play_args, work, args.run_limit, work / "play.trace")

    for what, code, out, hung in (("check", check_code, check_out, check_hung), ("run", play_code, play_out, play_hung)):
        if hung:
            findings.append(f"HANG in the {what}")
        elif any(r in out for r in OOM_REPORTS):
            findings.append(f"OOM in the {what}")
        elif code is not None and code < 0 or any(r in out for r in SANITIZER_REPORTS):
            findings.append(f"CRASH in the {what} (status {code})")
    for what, trace in (("check", work / "check.trace"), ("run", work / "play.trace")):
        for path in sorted(opened_outside(trace, root, outside)):
            findings.append(f"OUTSIDE in the {what}: {path}")
    if check_code == 0 and not play_hung:
        if play_code != 0:
            findings.append(f"UNNOTICED: the check passed, the run exited with {play_code}")
        elif "[error]" in play_out:
            first = next(line for line in play_out.splitlines() if "[error]" in line)
            findings.append(f"UNNOTICED: the check passed, the run logged {first.strip()[:160]}")
        elif "Ready to play" not in play_out:
            findings.append("UNNOTICED: the check passed, the start menu never showed")
    log = ""
    if findings:
        keep = Path(args.out) / f"{index:03d}"
        keep.mkdir(parents=True, exist_ok=True)
        (keep / "mutation.txt").write_text(name + "\n")
        (keep / "check.log").write_text(check_out)
        (keep / "run.log").write_text(play_out)
        log = str(keep)
    shutil.rmtree(work, ignore_errors=True)
    return name, findings, log, check_code


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=str(ROOT / "build/asan/tileforge"))
    ap.add_argument("--out", default=str(ROOT / "build/hostile-sweep"))
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--frames", type=int, default=180)
    ap.add_argument("--check-limit", type=int, default=300, help="seconds before the check counts as hung")
    ap.add_argument("--run-limit", type=int, default=300, help="seconds before the run counts as hung")
    ap.add_argument("--only", default="", help="only the mutations whose name holds this")
    ap.add_argument("--list", action="store_true", help="print the mutations and stop")
    args = ap.parse_args()

    todo = [m for m in mutations() if args.only in m[0]]
    if args.list:
        for i, m in enumerate(todo):
            print(f"{i:03d} {m[0]}")
        return 0
    if not Path(args.game).exists():
        sys.exit(f"no game at {args.game}: build it first (cmake --preset asan && cmake --build --preset asan)")
    shutil.rmtree(args.out, ignore_errors=True)
    Path(args.out).mkdir(parents=True)
    print(f"{len(todo)} mutations, {args.jobs} at a time, with {args.game}", flush=True)
    found = 0
    lines = []
    with ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(judge, args, i, *m) for i, m in enumerate(todo)]
        for i, f in enumerate(futures):
            name, findings, log, check_code = f.result()
            noticed = "reported by the check" if check_code == 1 else "passes the check, plays"
            status = f"ok ({noticed})" if not findings else "; ".join(findings)
            line = f"{i:03d} {name}: {status}" + (f"  [{log}]" if log else "")
            lines.append(line)
            print(line, flush=True)
            found += bool(findings) and not all(x.startswith("SKIPPED") for x in findings)
    (Path(args.out) / "report.txt").write_text("\n".join(lines) + "\n")
    print(f"{found} of {len(todo)} mutations found something; report in {args.out}/report.txt")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
