#!/usr/bin/env python3
"""Writes the game's levels from the table below: each level's scene, its SceneData, its puzzle data,
the level sequence, and the environment preview scene.

    tools/levels/regenerate [OUT]                       # the entry point (tools/README.md)
    python3 tools/levels/make_levels.py                  # from the repository root
    python3 tools/levels/make_levels.py --root DIR       # into another content root (tests compare)
    python3 tools/levels/make_levels.py --print-target   # the level count and the target curve, as JSON

Files, below the content root:
    Scenes/LevelNN.scene.json      the level: its root, the puzzle rig, the fighters, the zones and the
                                   environment laid along the track (seeded per level)
    Data/Levels/LevelNN.json       the SceneData that names the scene
    Data/Puzzle/LevelNN.json       the level's TilePuzzleData
    Scenes/EnvironmentPreview.scene.json   the environment alone with the characters standing in it

The output is deterministic: the same table gives the same bytes. Edit a level by changing its row
(or open the scene it writes: the scene is plain JSON and stays editable by hand once written).
"""

import argparse
import importlib.util
import json
import math
import os
import random

# One row per level. zones: the enemy kinds of each zone, in track order; puzzle: the puzzle level of the
# first picture (2 x 2 at 0, 2 x 3 at 1, 3 x 4 at 2, 4 x 5 at 3); seed: the environment's layout; lead:
# the run-up to the first zone (the tutorial's puzzle and hand come with its first fight, so it is short);
# enemyDamage: the damage of every enemy's blow in the level, where it differs from its kind's (the
# tutorial's player waits for the first join, so its enemy must let a new player read the hint first);
# enemyDamageScale, enemyHealthScale: each enemy's blow and health as a multiple of its kind's
# (tools/combat_prefabs), the knobs the difficulty curve is tuned with.
LEVELS = [
    {"zones": [["Brute"]], "puzzle": 0, "seed": 11, "lead": 5.0, "enemyDamage": 0.6},     # tutorial
    {"zones": [["Brute", "Brute"]], "puzzle": 0, "seed": 12},
    {"zones": [["Brute"], ["Brute", "Rogue"]], "puzzle": 1, "seed": 13},
    {"zones": [["Rogue", "Brute"], ["Brute", "Rogue"]], "puzzle": 1, "seed": 14, "enemyHealthScale": 2.0, "enemyDamageScale": 2.0},
    {"zones": [["Brute", "Brute"], ["Rogue"], ["Brute", "Rogue"]], "puzzle": 2, "seed": 15, "enemyHealthScale": 2.0, "enemyDamageScale": 2.0},
    {"zones": [["Rogue", "Rogue"], ["Brute", "Heavy"], ["Rogue", "Brute"]], "puzzle": 2, "seed": 16, "enemyHealthScale": 2.0, "enemyDamageScale": 2.0},
    {"zones": [["Brute", "Rogue"], ["Heavy"], ["Rogue", "Brute", "Brute"]], "puzzle": 2, "seed": 17, "enemyHealthScale": 2.0, "enemyDamageScale": 1.5},
    {"zones": [["Brute"], ["Rogue", "Rogue"], ["Heavy", "Brute"], ["Rogue", "Heavy"]], "puzzle": 2, "seed": 18, "enemyHealthScale": 2.0, "enemyDamageScale": 2.4},
    {"zones": [["Heavy", "Rogue"], ["Brute", "Brute", "Rogue"], ["Heavy", "Heavy"], ["Rogue"]], "puzzle": 2,
     "seed": 19, "enemyHealthScale": 2.0, "enemyDamageScale": 2.3},
    {"zones": [["Rogue", "Brute"], ["Heavy", "Rogue"], ["Brute", "Brute"], ["Heavy", "Rogue", "Rogue"]],
     "puzzle": 3, "seed": 20, "enemyHealthScale": 2.0, "enemyDamageScale": 1.7},
    {"zones": [["Brute", "Brute", "Rogue"], ["Heavy", "Rogue"], ["Rogue", "Rogue", "Brute"], ["Heavy", "Heavy"]],
     "puzzle": 3, "seed": 21, "enemyHealthScale": 2.0, "enemyDamageScale": 1.45},
    {"zones": [["Heavy", "Rogue"], ["Brute", "Brute", "Rogue"], ["Heavy", "Rogue", "Rogue"],
               ["Heavy", "Heavy", "Brute"]], "puzzle": 3, "seed": 22, "enemyHealthScale": 2.0, "enemyDamageScale": 1.85},
]

# The difficulty curve the table is tuned to, as the bot's player profiles (_Game/autoplay/PlayerProfile)
# meet it: for each profile, bands (first level, last level, lowest and highest win rate). The median
# player breezes through the first levels, then wins most attempts and loses some; a new player gets
# through the tutorial; an expert wins everything. scripts/balance.sh measures the levels and names
# every one outside its band.
TARGET = {
    "new": [(1, 1, 0.95, 1.0)],
    "median": [(1, 3, 0.95, 1.0), (4, 8, 0.70, 0.90), (9, 12, 0.55, 0.80)],
    "expert": [(1, 12, 0.95, 1.0)],
}


def target_band(profile, level):
    """The (lowest, highest) win rate wanted of `profile` on `level` (1-based), or None."""
    for first, last, low, high in TARGET.get(profile, []):
        if first <= level <= last:
            return low, high
    return None



def _enemy_kinds():
    """The enemy kinds' own health and damage, from the tool that writes their prefabs."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "combat_prefabs", "make_prefabs.py")
    spec = importlib.util.spec_from_file_location("make_prefabs", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.ENEMIES


ENEMY_KINDS = _enemy_kinds()

ZONE_START = 10.0       # first zone's centre along the track, the player starting at 0 (a short run-up)
ZONE_SPACING = 18.0     # between zone centres
TAIL = 14.0             # track past the last zone, up to the gate
SEGMENT = 10.0          # length of a ground piece (tools/environment)
ARENA_HALF_LENGTH = 5.0
ZONE_TRIGGER_AHEAD = 0.85  # half the trigger's depth and the player's radius  # props keep off the track this far either side of a zone centre

# The track's frame: along the track is world +x (the way the player runs), its left is world +z, and
# it lies at z = TRACK_Z, clear of the puzzle's camera (at x = 0, looking up +z from above the origin).
TRACK_YAW = 90
TRACK_Z = -40.0


def on_track(x, z, y=0.0):
    """A world position for a point `z` metres down the track and `x` to its right."""
    return [rounded(z), rounded(y), rounded(TRACK_Z - x)]


SUN = {"name": "Sun", "rotation": [48, -35 + TRACK_YAW, 0],
       "components": [{"$type": "Light", "type": 1, "color": "#FFF4E0", "intensity": 1.0}]}
SKY = {"$type": "SkyBackdrop", "top": "#6EC6FF", "bottom": "#D6F1FF", "distance": 180}


def rounded(v, digits=2):
    return round(v, digits) + 0.0


def track_length(zone_count, lead=ZONE_START):
    return lead + ZONE_SPACING * (zone_count - 1) + TAIL


def zone_positions(zone_count, lead=ZONE_START):
    return [lead + ZONE_SPACING * i for i in range(zone_count)]


def piece(prefab, name, x, z, yaw=0.0, y=0.0, s=1.0):
    obj = {"$prefab": "Prefabs/Environment/" + prefab, "name": name,
           "position": [rounded(x), rounded(y), rounded(z)]}
    if yaw:
        obj["rotation"] = [0, rounded(yaw, 1), 0]
    if s != 1.0:
        obj["scale"] = [rounded(s), rounded(s), rounded(s)]
    return obj


def environment(seed, zone_count, lead=ZONE_START):
    """The ground, the track and its props for a level with zone_count zones: ground pieces end to end,
    arenas (ring, braziers, banners) at the zones, props that keep off the track and the arenas, the gate
    at the end and hills behind it."""
    rng = random.Random(seed)
    length = track_length(zone_count, lead)
    zones = zone_positions(zone_count, lead)
    children = []
    start, end = -2 * SEGMENT, length + 2 * SEGMENT
    for i in range(int(math.ceil((end - start) / SEGMENT))):
        z = start + i * SEGMENT
        # every other piece turned end for end, so the hills never repeat within a screen
        flip = (i + seed) % 2
        children.append(piece("Ground", "Ground%02d" % i, 0, z + SEGMENT * flip, yaw=180 * flip))
        if z < length + SEGMENT:
            children.append(piece("Path%d" % (1 + (i * 3 + seed) % 2), "Path%02d" % i, 0, z))

    # every arena the same way round: its braziers and banners stand beyond the ring, never between the
    # fight camera and the fighters
    for k, z in enumerate(zones):
        children.append(piece("Arena", "Arena%d" % (k + 1), 0, z))
    children.append(piece("Gate", "Gate", 0, length))
    children.append(piece("Hills", "Hills", 0, end + 4))
    # and along both sides, so a camera that looks across the track never sees the ground end
    for k, z in enumerate(range(int(start) + 30, int(end) + 30, 60)):
        for side in (-1, 1):
            children.append(piece("Hills", "Hills%s%d" % ("L" if side < 0 else "R", k + 1), side * 34, z,
                                  yaw=90 * side))

    placed = [(side * 3.9, z - 2.6, 0.8) for z in zones for side in (-1, 1)]
    placed += [(side * 4.6, z + 2.2, 0.8) for z in zones for side in (-1, 1)]
    placed += [(side * 2.4, length, 1.0) for side in (-1, 1)]

    def free(x, z, r):
        if any(abs(z - zz) < ARENA_HALF_LENGTH and abs(x) < 5.2 + r for zz in zones):
            return False
        return all((x - px) ** 2 + (z - pz) ** 2 >= (r + pr) ** 2 for px, pz, pr in placed)

    # bands out from the track: (min |x|, max |x|, pieces with their footprint radius, tries per 10 m)
    bands = [
        (2.3, 3.6, [("Tufts", 0.7, 1.0), ("Rock1", 0.4, 0.55), ("Bush1", 0.8, 1.0), ("Tufts", 0.7, 1.0)], 4),
        (3.8, 7.5, [("Bush2", 0.9, 1.0), ("Bush2", 0.9, 0.8), ("Rock1", 0.7, 1.0), ("Rock2", 1.4, 1.0),
                    ("RoundTree", 1.2, 0.8), ("Crates", 1.4, 1.0), ("Pine", 1.2, 0.78), ("Tufts", 0.7, 1.0)], 5),
        (7.5, 13.0, [("Pine", 1.5, 1.0), ("RoundTree", 1.5, 1.0), ("Pine", 1.3, 0.8), ("Rock2", 1.4, 1.0),
                     ("Bush2", 0.9, 1.0)], 4),
    ]
    counts = {}
    for z0 in range(int(start), int(end), int(SEGMENT)):
        for lo, hi, kinds, tries in bands:
            for _ in range(tries):
                side = rng.choice((-1, 1))
                x, z = side * rng.uniform(lo, hi), rng.uniform(z0, z0 + SEGMENT)
                kind, r, size = kinds[rng.randrange(len(kinds))]
                s = size * rng.uniform(0.85, 1.2)
                if kind == "Crates" and not (0 < z < length):
                    continue
                if not free(x, z, r * s):
                    continue
                placed.append((x, z, r * s))
                counts[kind] = counts.get(kind, 0) + 1
                children.append(piece(kind, "%s %d" % (kind, counts[kind]), x, z, yaw=rng.uniform(0, 360), s=s))
    # fence runs along stretches of the track between arenas
    for a, b in zip([0.0] + zones, zones + [length]):
        if b - a < 12 or rng.random() < 0.35:
            continue
        side = rng.choice((-1, 1))
        z = a + ARENA_HALF_LENGTH + 1.5
        n = 0
        while z + 2.4 < b - ARENA_HALF_LENGTH and n < 3:
            x = side * 3.3
            if free(x, z + 1.2, 0.6):
                n += 1
                counts["Fence"] = counts.get("Fence", 0) + 1
                children.append(piece("Fence", "Fence %d" % counts["Fence"], x, z + 1.2, yaw=90 + rng.uniform(-4, 4)))
                placed.append((x, z + 1.2, 0.6))
            z += 2.45
    # Authored along +z and turned a quarter to the right: the fighters run along world +x.
    return {"name": "Environment", "position": on_track(0, 0), "rotation": [0, TRACK_YAW, 0], "children": children}


def camera(z, pitch=24.0):
    return {"name": "Main Camera", "tag": "MainCamera", "position": on_track(0, z - 9.5, 7.2),
            "rotation": [pitch, TRACK_YAW, 0],
            "components": [{"$type": "Camera", "fieldOfView": 50, "clearFlags": 2, "backgroundColor": "#D6F1FF",
                            "farClipPlane": 120}, SKY, {"$type": "AudioListener"}]}


def standing(character, name, x, z, yaw, controller):
    return {"$prefab": "Art/Characters/" + character, "name": name, "position": on_track(x, z),
            "rotation": [0, yaw + TRACK_YAW, 0], "components": [{"$type": "Animator", "controller": controller}]}


def preview_scene():
    """The environment of a three-zone level with the characters standing in its first arena, seen from
    the start like the game's camera sees it."""
    zones = zone_positions(3)
    objects = [camera(4.0), SUN, environment(7, 3),
               standing("Player", "Player", 0, zones[0] - 2.0, 0, "Animation/Player"),
               standing("Brute", "Brute", -1.2, zones[0] + 1.2, 180, "Animation/Enemy"),
               standing("Rogue", "Rogue", 1.3, zones[0] + 1.6, 190, "Animation/Enemy"),
               standing("Heavy", "Heavy", 0.2, zones[0] + 3.0, 175, "Animation/Enemy")]
    return {"objects": objects}


# The weapon groups, three weapons each; every level draws its pictures from them, level n starting on
# group n (the draw finds a group's seen flags by its kind).
WEAPON_GROUPS = [(0, "Dagger"), (1, "Sword"), (2, "Axe"), (5, "Spear"), (4, "Hammer"), (3, "GreatSword")]

# Scenes that open the build before the levels, and the level sequence's loop: after the last authored
# level play goes on from this one (0-based), so the tutorial is never replayed.
FIRST_SCENES = ["Scenes/Start"]
RESET_INDEX = 4


def level_name(index):
    return "Level%02d" % (index + 1)


def puzzle_data(row, index):
    # Each level starts on the next kind, so two levels in a row never open on the same kind of picture;
    # the tutorial opens on the dagger.
    shift = index % len(WEAPON_GROUPS)
    groups = WEAPON_GROUPS[shift:] + WEAPON_GROUPS[:shift]
    return {"$type": "TilePuzzleData",
            "weaponsSequenceGroups": [{"type": t, "list": ["Data/Weapons/%s%d" % (name, k) for k in (1, 2, 3)]}
                                      for t, name in groups],
            "startLevel": row["puzzle"], "width": 1, "height": 1}


def scene_data(index, build_index):
    name = level_name(index)
    return {"$type": "SceneData", "_useCustomID": False, "_id": "", "_unloadMode": 0,
            "_autoActiveWhenLoaded": True, "_shouldBeActiveScene": True,
            "_sceneReference": {"sceneBuildIndex": build_index, "sceneName": name,
                                "scenePath": "Scenes/%s.scene.json" % name}}


def level_sequence():
    return {"$type": "LevelSequenceByLoop",
            "_levelsData": ["Data/Levels/" + level_name(i) for i in range(len(LEVELS))],
            "_resetIndex": RESET_INDEX}


def enemy_slots(count):
    """Where a zone's enemies wait, relative to its centre (x across, z along the track): at the far edge
    of the ring, spread across the track, so they have a few steps to run when the zone wakes them."""
    rows = {1: [(0.0, 4.0)], 2: [(-0.9, 3.8), (1.1, 4.6)], 3: [(-1.1, 3.8), (1.0, 4.4), (0.1, 5.4)]}
    return rows[count]


PLAYER_ID = 3


def combat(name, row, zones):
    """The player at the start, then each zone with its enemies; ids are fixed per level so the zones'
    lists can refer to them."""
    objects = [
        {"name": "CombatManager", "components": [{"$type": "CombatManager", "tilePuzzle": {"$id": 1},
                                                  "puzzleData": "Data/Puzzle/" + name}]},
        # frames the player and the enemies it fights in the screen's free rectangle (the puzzle below)
        {"name": "FollowCamera", "components": [
            {"$type": "FightCamera", "priority": 10, "player": {"$id": PLAYER_ID},
             "body": {"damping": [0.6, 0.6, 0.6]}},
            {"$type": "ManagedVirtualCamera", "setCurrentAtAwake": True}]},
        {"$prefab": "Prefabs/Combat/Player", "$id": PLAYER_ID, "name": "Player", "position": on_track(0, 0)},
    ]
    for k, (kinds, z) in enumerate(zip(row["zones"], zones)):
        enemies = []
        for e, (kind, (dx, dz)) in enumerate(zip(kinds, enemy_slots(len(kinds)))):
            eid = 1000 + 10 * k + e
            enemies.append(eid)
            enemy = {"$prefab": "Prefabs/Combat/Enemy" + kind, "$id": eid,
                     "name": "Zone%d %s%d" % (k + 1, kind, e + 1),
                     "position": on_track(dx, z + dz), "rotation": [0, 180 + TRACK_YAW, 0]}
            fields = {}
            if "enemyDamage" in row:
                fields["damage"] = row["enemyDamage"]
            elif "enemyDamageScale" in row:
                fields["damage"] = rounded(ENEMY_KINDS[kind]["damage"] * row["enemyDamageScale"])
            if "enemyHealthScale" in row:
                fields["maxHealth"] = rounded(ENEMY_KINDS[kind]["health"] * row["enemyHealthScale"])
            if fields:
                enemy["overrides"] = [dict({"$target": "", "$component": "Enemy"}, **fields)]
            objects.append(enemy)
        # the player stops as it touches the trigger: a little past the ring's centre, so it fights there
        objects.append({"$prefab": "Prefabs/Combat/Zone", "name": "Zone%d" % (k + 1),
                        "position": on_track(0, z + ZONE_TRIGGER_AHEAD),
                        "overrides": [{"$target": "", "$component": "ZoneTrigger",
                                       "fighters": [{"$id": i} for i in enemies],
                                       "isFinalZone": k == len(zones) - 1}]})
    return {"name": "Combat", "children": objects}


def level_scene(index, row):
    lead = row.get("lead", ZONE_START)
    zones = zone_positions(len(row["zones"]), lead)
    name = level_name(index)
    children = [
        # Far behind the main camera: only the puzzle's own camera (100 m deep) sees it. Its height stays 0,
        # as showing and hiding the puzzle moves its camera to world heights.
        {"$prefab": "Prefabs/PuzzleRig", "name": "PuzzleRig", "position": [0, 0, -400],
         "overrides": [{"$target": "", "$component": "TilePuzzle", "$id": 1}]},
        {"name": "GameSound", "components": [{"$type": "GameSound", "tilePuzzle": {"$id": 1}}]},
        dict(SUN),
        environment(row["seed"], len(row["zones"]), lead),
    ]
    components = [{"$type": "BasicSceneLevel", "$id": 2, "tilePuzzle": {"$id": 1},
                   "tilePuzzleData": "Data/Puzzle/" + name}]
    children.append(combat(name, row, zones))
    root = {"name": name, "components": components, "children": children}
    return {"objects": [root]}


def build_settings(existing):
    """The build's scenes: the start scene, the levels in order, then every other scene as it was."""
    levels = ["Scenes/" + level_name(i) for i in range(len(LEVELS))]
    rest = [s for s in existing.get("scenes", []) if s not in FIRST_SCENES and not s.startswith("Scenes/Level")]
    doc = dict(existing)
    doc["scenes"] = FIRST_SCENES + levels + rest
    return doc


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default="_Game", help="the content root to write into")
    parser.add_argument("--build-settings", default=None,
                        help="the build settings to start from (default: the root's own)")
    parser.add_argument("--print-target", action="store_true",
                        help="print the number of levels and the target curve as JSON, write nothing")
    args = parser.parse_args()
    if args.print_target:
        print(json.dumps({"levels": len(LEVELS), "target": TARGET}))
        return
    root = args.root
    settings_path = os.path.join(root, "Resources", "BuildSettings.json")
    source = args.build_settings or settings_path
    with open(source) as f:
        settings = build_settings(json.load(f))
    write_json(settings_path, settings)
    for i, row in enumerate(LEVELS):
        name = level_name(i)
        build_index = settings["scenes"].index("Scenes/" + name)
        write_json(os.path.join(root, "Scenes", name + ".scene.json"), level_scene(i, row))
        write_json(os.path.join(root, "Data", "Levels", name + ".json"), scene_data(i, build_index))
        write_json(os.path.join(root, "Data", "Puzzle", name + ".json"), puzzle_data(row, i))
    write_json(os.path.join(root, "Data", "Levels", "LevelSequence.json"), level_sequence())
    write_json(os.path.join(root, "Scenes", "EnvironmentPreview.scene.json"), preview_scene())


if __name__ == "__main__":
    main()
