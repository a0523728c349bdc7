#!/usr/bin/env python3
"""Writes the level content: one scene per level (_Game/Scenes/LevelNN.scene.json: the BasicSceneLevel root
with its puzzle rig and puzzle data, a meadow backdrop and a light), the puzzle data of each level
(_Game/Data/Puzzle/LevelNN.json), the loader's data of each level (_Game/Data/Levels/LevelNN.json, a SceneData
by build index), the level sequence (_Game/Data/Levels/LevelSequence.json) and the build settings (the start
scene, then the levels, then the other scenes). Level 1 is the tutorial with a 2 x 2 start; later levels start
harder. Run again after a change; the output is committed.   tools/levels/make_levels.py"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.path.join(ROOT, "_Game")

# Per level: the puzzle level of its first picture (0 deals 2 x 2), and the look of its meadow.
LEVELS = [
    {"start": 0, "ground": "Materials/World/Grass", "seed": 1},
    {"start": 1, "ground": "Materials/World/Grass", "seed": 2},
    {"start": 2, "ground": "Materials/World/Grass", "seed": 3},
]
# Played once in order, then play loops from the second level on (the tutorial is not replayed).
RESET_INDEX = 1
OTHER_SCENES = ["Scenes/PuzzleSandbox", "Scenes/MenuGallery", "Scenes/UiGallery", "Scenes/Cameras", "Scenes/Fighters",
                "Scenes/EndMenus", "Scenes/Feedbacks", "Scenes/Ads"]

WEAPON_GROUPS = [(0, "Dagger"), (1, "Sword"), (2, "Axe"), (5, "Spear"), (4, "Hammer"), (3, "GreatSword")]


def write(rel, data):
    path = os.path.join(GAME, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mesh(name, mesh_name, material, position, scale, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"$type": "MeshFilter", "mesh": mesh_name}, {"$type": "MeshRenderer", "materials": [material]}]}
    if rotation:
        o["rotation"] = rotation
    return o


class Rng:
    """A small LCG so the scatter of stones, rocks and trees is the same on every run of the tool."""

    def __init__(self, seed):
        self.s = seed * 2654435761 % 2**32

    def uniform(self, a, b):
        self.s = (1103515245 * self.s + 12345) % 2**31
        return a + (b - a) * self.s / 2**31


def backdrop(level):
    rng = Rng(level["seed"])
    objs = [
        {"name": "Sun", "rotation": [48, -35, 0], "components": [{"$type": "Light", "color": "#FFF4E0", "intensity": 1.05}]},
        mesh("Ground", "builtin:Plane", level["ground"], [0, 0, 20], [8, 1, 8]),
        mesh("Path", "builtin:Cube", "Materials/World/Path", [0, 0.01, 20], [2.4, 0.02, 80]),
    ]
    for i in range(8):
        z = -2 + i * 3.5 + rng.uniform(-0.8, 0.8)
        objs.append(mesh(f"Stone{i}", "builtin:Cube", "Materials/World/Stone",
                         [round(rng.uniform(-0.7, 0.7), 2), 0.03, round(z, 2)], [0.45, 0.04, 0.35],
                         [0, round(rng.uniform(0, 90)), 0]))
    for i in range(6):
        side = -1 if i % 2 == 0 else 1
        s = rng.uniform(0.6, 1.3)
        objs.append(mesh(f"Rock{i}", "builtin:Cube", "Materials/World/Rock",
                         [round(side * rng.uniform(3, 5), 2), round(0.35 * s, 3), round(i * 4 + rng.uniform(-1, 1), 2)],
                         [round(0.8 * s, 3), round(0.56 * s, 3), round(0.72 * s, 3)], [12, round(rng.uniform(0, 80)), 8]))
    for i in range(8):
        side = -1 if i % 2 == 0 else 1
        h = rng.uniform(0.9, 1.4)
        x, z = round(side * rng.uniform(4.5, 7), 2), round(-2 + i * 3 + rng.uniform(-1, 1), 2)
        objs.append({"name": f"Tree{i}", "position": [x, 0, z], "children": [
            mesh("Trunk", "builtin:Cylinder", "Materials/World/Trunk", [0, 0.5 * h, 0], [0.3, 0.5 * h, 0.3]),
            mesh("Crown", "builtin:Cone", "Materials/World/Leaf", [0, 1.8 * h, 0], [1.6 * h, 1.5 * h, 1.6 * h]),
            mesh("Top", "builtin:Cone", "Materials/World/LeafDark", [0, 2.9 * h, 0], [1.1 * h, 1.1 * h, 1.1 * h]),
        ]})
    return objs


def level_scene(n, level):
    name = f"Level{n:02d}"
    return {"objects": [
        {"name": name, "components": [
            {"$type": "BasicSceneLevel", "$id": 2, "tilePuzzle": {"$id": 1}, "tilePuzzleData": f"Data/Puzzle/{name}"},
            # Until the level has its fight: the puzzle alone, won after two pictures.
            {"$type": "PuzzleOnlyLevel", "level": {"$id": 2}, "picturesToWin": 2},
        ], "children": [
            # Far behind the main camera: only the puzzle's own camera (100 m deep) sees it. Its height stays 0, as
            # showing and hiding the puzzle moves its camera to world heights.
            {"$prefab": "Prefabs/PuzzleRig", "name": "PuzzleRig", "position": [0, 0, -400], "overrides": [
                {"$target": "", "$component": "TilePuzzle", "$id": 1}]},
            {"name": "GameSound", "components": [{"$type": "GameSound", "tilePuzzle": {"$id": 1}}]},
            {"name": "Environment", "children": backdrop(level)},
        ]},
    ]}


def puzzle_data(level):
    return {"$type": "TilePuzzleData",
            "weaponsSequenceGroups": [{"type": t, "list": [f"Data/Weapons/{k}{i}" for i in (1, 2, 3)]} for t, k in WEAPON_GROUPS],
            "startLevel": level["start"], "width": 1, "height": 1}


build = ["Scenes/Start"] + [f"Scenes/Level{n:02d}" for n in range(1, len(LEVELS) + 1)] + OTHER_SCENES
for n, level in enumerate(LEVELS, start=1):
    name = f"Level{n:02d}"
    write(f"Scenes/{name}.scene.json", level_scene(n, level))
    write(f"Data/Puzzle/{name}.json", puzzle_data(level))
    write(f"Data/Levels/{name}.json", {"$type": "SceneData", "_useCustomID": False, "_id": "", "_unloadMode": 0,
                                        "_autoActiveWhenLoaded": True, "_shouldBeActiveScene": True,
                                        "_sceneReference": {"sceneBuildIndex": build.index(f"Scenes/{name}"),
                                                            "sceneName": name, "scenePath": f"Scenes/{name}.scene.json"}})
write("Data/Levels/LevelSequence.json", {"$type": "LevelSequenceByLoop",
                                         "_levelsData": [f"Data/Levels/Level{n:02d}" for n in range(1, len(LEVELS) + 1)],
                                         "_resetIndex": RESET_INDEX})
write("Resources/BuildSettings.json", {"$type": "BuildSettings", "scenes": build, "buildType": 2})
print("levels written")
