#!/usr/bin/env python3
"""Writes the fight's prefabs (_Game/Prefabs/Combat/: Player, EnemyBrute, EnemyRogue, EnemyHeavy, Zone) and
the Arena scene (_Game/Scenes/Arena.scene.json: the player, two zones of 3 and 2 enemies, the puzzle).

Run it through its entry point:  tools/combat_prefabs/regenerate [OUT]   (tools/README.md)
The output is committed; the game never runs this script. Balance lives in the tables below.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import paths  # noqa: E402  (tools/common: where the output goes)

GAME = paths.output_root()
OUT = os.path.join(GAME, "Prefabs", "Combat")
ANIMATION_RIG = 8  # layer "AnimationRig"
# Layers that meet only their partners (Resources/TagsAndLayers.json): attack spheres and hit boxes, and
# zones and the player's capsule; nothing else pays for testing them.
ATTACK_SPHERE = 10  # layer "AttackSphere"
ZONE = 11  # layer "Zone"
PLAYER = 12  # layer "Player"


def v3(x, y, z):
    return [x, y, z]


def color(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def gradient(c0, c1):
    return {"mode": 0,
            "colorKeys": [{"color": c0, "time": 0}, {"color": c1, "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}


def health_bar(ids, fill_sprite):
    """A world-space canvas: a track and a filled bar, 1 m wide at scale 0.01."""
    return {
        "$id": ids["bar"], "name": "HealthBar", "scale": v3(0.0045, 0.0045, 0.0045),
        "components": [
            {"$type": "RectTransform", "sizeDelta": {"x": 240, "y": 44}},
            {"$type": "Canvas", "renderMode": 2, "sortingOrder": 5},
            {"$type": "CanvasGroup", "$id": ids["group"], "alpha": 0, "interactable": False, "blocksRaycasts": False},
            {"$type": "HealthBar", "$id": ids["healthBar"], "canvasGroup": {"$id": ids["group"]},
             "fillImage": {"$id": ids["fill"]}, "refreshTime": 0.1, "hideIfZero": True},
        ],
        "children": [
            {"name": "Track", "components": [
                {"$type": "RectTransform", "sizeDelta": {"x": 240, "y": 44}},
                {"$type": "Image", "sprite": "Art/UI/BarTrack", "type": 1, "raycastTarget": False}]},
            {"name": "Fill", "components": [
                {"$type": "RectTransform", "sizeDelta": {"x": 228, "y": 32}},
                {"$type": "Image", "$id": ids["fill"], "sprite": fill_sprite, "type": 3, "fillMethod": 0,
                 "fillOrigin": 0, "fillAmount": 1, "raycastTarget": False}]},
        ],
    }


def attack_sphere(sid, cid, name, fighter_id, position, radius, force, start, end):
    return {"$id": sid, "name": name, "position": position, "layer": ATTACK_SPHERE, "components": [
        {"$type": "SphereCollider", "$id": cid, "isTrigger": True, "radius": radius},
        {"$type": "AttackSphere", "fighter": {"$id": fighter_id}, "force": force,
         "windowStart": start, "windowEnd": end},
    ]}


def combo_glow(gid, name):
    return {"$id": gid, "name": name, "components": [{
        "$type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": False, "rateOverTime": 45,
        "simulationSpace": 1, "maxParticles": 120, "gravityModifier": -0.2,
        "colorOverLifetimeEnabled": True, "colorOverLifetime": gradient(color(1, 0.9, 0.5), color(1, 0.6, 0.2)),
        "startLifetime": {"min": 0.2, "max": 0.4}, "startSpeed": {"min": 0.3, "max": 0.9},
        "startSize": {"min": 0.06, "max": 0.14},
        "startColor": {"min": color(1, 1, 1), "max": color(1, 1, 1)}, "shapeType": 0, "randomizeDirection": True}]}


def player():
    ids = {"player": 1, "rb": 2, "body": 10, "animator": 11, "puppet": 12, "fist": 20, "fistCol": 21,
           "blade": 22, "bladeCol": 23, "fx": 30, "slots": 40, "bar": 50, "group": 51, "healthBar": 52,
           "fill": 53, "glowL": 60, "glowR": 61}
    # Close enough for both sides' spheres to reach across.
    slots = [("SlotFront", v3(1.0, 0, 0)), ("SlotLeft", v3(0.75, 0, 0.85)), ("SlotRight", v3(0.75, 0, -0.85)),
             ("SlotBack", v3(-1.0, 0, 0))]
    return {
        "name": "Player", "tag": "Player", "layer": PLAYER,
        "components": [
            {"$type": "Rigidbody", "$id": ids["rb"], "mass": 10, "useGravity": False, "isKinematic": True,
             "sleepThreshold": 0},
            {"$type": "CapsuleCollider", "isTrigger": True, "center": v3(0, 0.8, 0), "radius": 0.35, "height": 1.6},
            {"$type": "Player", "$id": ids["player"],
             "attackSphere": {"$id": ids["fist"]}, "puppet": {"$id": ids["puppet"]},
             "rootRigidbody": {"$id": ids["rb"]}, "animator": {"$id": ids["animator"]},
             "healthBar": {"$id": ids["healthBar"]}, "runSpeed": 3.2, "attackCooldown": 1.6, "damage": 1.5,
             "maxHealth": 20, "root": {"$id": ids["body"]}, "fxRoot": {"$id": ids["fx"]},
             "attackPositions": [{"$id": 41 + i} for i in range(len(slots))],
             "slowMotionTime": 0.5, "megaAttackDamageFactor": 5,
             "weaponAttackSphere": {"$id": ids["blade"]},
             "comboAttackFxLeft": {"$id": ids["glowL"]}, "comboAttackFxRight": {"$id": ids["glowR"]},
             "comboAttackFxGradientLevel1": gradient(color(1, 0.95, 0.6), color(1, 0.75, 0.3)),
             "comboAttackFxGradientLevel2": gradient(color(1, 0.7, 0.3), color(1, 0.35, 0.1)),
             "comboAttackFxGradientLevel3": gradient(color(0.6, 0.85, 1), color(0.7, 0.3, 1))},
        ],
        "children": [
            {"$prefab": "Art/Characters/Player", "$id": ids["body"], "name": "Body", "rotation": v3(0, 90, 0),
             "components": [
                 {"$type": "Animator", "$id": ids["animator"], "controller": "Animation/Player"},
                 {"$type": "Puppet", "$id": ids["puppet"], "mode": 1, "state": 0, "pinWeight": 1, "muscleWeight": 1},
             ],
             "children": [
                 attack_sphere(ids["fist"], ids["fistCol"], "AttackSphere", ids["player"], v3(0, 0.9, 0.7), 0.5,
                               45, 0.25, 0.7),
                 attack_sphere(ids["blade"], ids["bladeCol"], "WeaponAttackSphere", ids["player"], v3(0, 0.9, 0.85),
                               0.6, 45, 0.2, 0.75),
                 {"$id": ids["fx"], "name": "FxRoot", "position": v3(0, 1.1, 0)},
                 combo_glow(ids["glowL"], "ComboGlowL"),
                 combo_glow(ids["glowR"], "ComboGlowR"),
             ]},
            {"$id": ids["slots"], "name": "Slots",
             "children": [{"$id": 41 + i, "name": n, "position": p} for i, (n, p) in enumerate(slots)]},
            health_bar(ids, "Art/UI/BarFill"),
        ],
    }


# Kind: model, health, damage, cooldown, run speed, ejectable, colours (base, dead, shadow, dead shadow).
ENEMIES = {
    "Brute": dict(health=8, damage=3, cooldown=2.0, speed=2.2, ejectable=True,
                  base=color(1, 1, 1), dead=color(0.55, 0.5, 0.55), shadow=color(0.55, 0.5, 0.65),
                  deadShadow=color(0.25, 0.2, 0.3)),
    "Rogue": dict(health=5, damage=2, cooldown=1.5, speed=2.8, ejectable=True,
                  base=color(1, 1, 1), dead=color(0.5, 0.55, 0.55), shadow=color(0.5, 0.55, 0.65),
                  deadShadow=color(0.2, 0.25, 0.3)),
    "Heavy": dict(health=14, damage=4.5, cooldown=2.6, speed=1.7, ejectable=False,
                  base=color(1, 1, 1), dead=color(0.5, 0.5, 0.5), shadow=color(0.5, 0.5, 0.6),
                  deadShadow=color(0.2, 0.2, 0.25)),
}


def enemy(kind, k):
    ids = {"enemy": 1, "rb": 2, "body": 10, "animator": 11, "puppet": 12, "sphere": 20, "sphereCol": 21,
           "detect": 30, "detectCol": 31, "renderer": 13}
    return {
        "name": "Enemy" + kind,
        "components": [
            {"$type": "Rigidbody", "$id": ids["rb"], "mass": 10, "useGravity": False, "isKinematic": True,
             "sleepThreshold": 0},
            {"$type": "Enemy", "$id": ids["enemy"],
             "attackSphere": {"$id": ids["sphere"]}, "puppet": {"$id": ids["puppet"]},
             "rootRigidbody": {"$id": ids["rb"]}, "animator": {"$id": ids["animator"]},
             "runSpeed": k["speed"], "attackCooldown": k["cooldown"], "damage": k["damage"],
             "maxHealth": k["health"], "ejectable": k["ejectable"],
             "enemyRenderer": {"$id": ids["renderer"]}, "detectionCollider": {"$id": ids["detectCol"]},
             "targetOffset": v3(0, 0, 0), "baseColor": k["base"], "deadColor": k["dead"],
             "baseShadowColor": k["shadow"], "deadShadowColor": k["deadShadow"],
             "avoidStopRadius": 0.45, "avoidStopDistance": 1.0},
        ],
        "children": [
            {"$prefab": "Art/Characters/" + kind, "$id": ids["body"], "name": "Body",
             "components": [
                 {"$type": "Animator", "$id": ids["animator"], "controller": "Animation/Enemy"},
                 {"$type": "Puppet", "$id": ids["puppet"], "mode": 1, "state": 0, "pinWeight": 1, "muscleWeight": 1},
             ],
             "overrides": [{"$target": "Body", "$component": "SkinnedMeshRenderer", "$id": ids["renderer"]}],
             "children": [
                 attack_sphere(ids["sphere"], ids["sphereCol"], "AttackSphere", ids["enemy"], v3(0, 0.9, 0.7),
                               0.5, 0.15, 0.3, 0.7),
             ]},
            {"$id": ids["detect"], "name": "Detection", "tag": "Enemy", "layer": ANIMATION_RIG, "components": [
                {"$type": "CapsuleCollider", "$id": ids["detectCol"], "isTrigger": True,
                 "center": v3(0, 0.8, 0), "radius": 0.35, "height": 1.6}]},
        ],
    }


def zone():
    return {"name": "Zone", "layer": ZONE, "components": [
        {"$type": "BoxCollider", "$id": 2, "isTrigger": True, "center": v3(0, 1, 0), "size": v3(1, 2, 6)},
        {"$type": "ZoneTrigger", "$id": 1, "fighters": [], "bounds": {"$id": 2}, "isFinalZone": False},
    ]}


# The track runs along +X at z = TRACK_Z, clear of the puzzle's camera (at x = 0 looking up +Z).
TRACK_Z = -40.0
ARENA_ZONES = [  # zone x, final, enemies (kind, x ahead of the zone, z offset)
    (14.0, False, [("Brute", 4.5, 0.9), ("Rogue", 5.5, -1.1), ("Brute", 7.0, 0.2)]),
    (30.0, True, [("Heavy", 4.5, 0.3), ("Rogue", 6.0, -0.8)]),
]


def arena():
    objects = [
        {"name": "ArenaDriver", "components": [
            {"$type": "ArenaDriver", "tilePuzzle": {"$id": 1}, "puzzleData": "Data/Puzzle/Arena"}]},
        {"name": "Input", "components": [{"$type": "TouchInputHandler", "autoEnabledOnStart": True}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": v3(-2, 4.5, TRACK_Z - 3), "components": [
            {"$type": "Camera", "backgroundColor": "#D6F1FF", "fieldOfView": 50, "farClipPlane": 150,
             "cameraStack": [{"$id": 2}]},
            {"$type": "CameraBrain"},
            {"$type": "CameraManager", "defaultTransition": "Data/Cameras/Default"},
            {"$type": "SkyBackdrop", "top": "#6EC6FF", "bottom": "#D6F1FF", "distance": 140},
            {"$type": "AudioListener"}]},
        {"name": "FollowCamera", "components": [
            {"$type": "FightCamera", "priority": 10, "player": {"$id": 3}, "body": {"damping": [0.6, 0.6, 0.6]}},
            {"$type": "ManagedVirtualCamera", "setCurrentAtAwake": True}]},
        {"name": "Sun", "rotation": v3(48, 35, 0), "components": [
            {"$type": "Light", "color": "#FFF4E0", "intensity": 1.05}]},
        {"name": "Ground", "position": v3(30, 0, TRACK_Z), "scale": v3(9, 1, 3), "components": [
            {"$type": "MeshFilter", "mesh": "builtin:Plane"},
            {"$type": "MeshRenderer", "materials": ["Materials/World/Grass"]}]},
        {"name": "Path", "position": v3(30, 0.01, TRACK_Z), "scale": v3(70, 0.02, 3.2), "components": [
            {"$type": "MeshFilter", "mesh": "builtin:Cube"},
            {"$type": "MeshRenderer", "materials": ["Materials/World/Path"]}]},
        {"$prefab": "Prefabs/PuzzleRig", "name": "PuzzleRig", "overrides": [
            {"$target": "", "$component": "TilePuzzle", "$id": 1},
            {"$target": "PuzzleCamera", "$component": "Camera", "$id": 2}]},
        {"name": "CombatManager", "components": [
            {"$type": "CombatManager", "tilePuzzle": {"$id": 1}, "puzzleData": "Data/Puzzle/Arena"}]},
        {"$prefab": "Prefabs/Combat/Player", "$id": 3, "name": "Player", "position": v3(4, 0, TRACK_Z)},
    ]
    next_id = 100
    for i, (x, final, enemies) in enumerate(ARENA_ZONES):
        refs = []
        for kind, dx, dz in enemies:
            objects.append({"$prefab": "Prefabs/Combat/Enemy" + kind, "name": "%s%d" % (kind, next_id),
                            "position": v3(x + dx, 0, TRACK_Z + dz), "rotation": v3(0, -90, 0),
                            "overrides": [{"$target": "", "$component": "Enemy", "$id": next_id}]})
            refs.append({"$id": next_id})
            next_id += 1
        objects.append({"$prefab": "Prefabs/Combat/Zone", "name": "Zone%d" % (i + 1), "position": v3(x, 0, TRACK_Z),
                        "overrides": [{"$target": "", "$component": "ZoneTrigger", "fighters": refs,
                                       "isFinalZone": final}]})
    objects.append({"$prefab": "Prefabs/AudioManager", "name": "AudioManager"})
    objects.append({"name": "GameSound", "components": [{"$type": "GameSound", "tilePuzzle": {"$id": 1}}]})
    return {"objects": objects}


def write(name, data):
    path = os.path.join(OUT, name + ".prefab.json")
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Player", player())
    for kind, k in ENEMIES.items():
        write("Enemy" + kind, enemy(kind, k))
    write("Zone", zone())
    path = os.path.join(GAME, "Scenes", "Arena.scene.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(arena(), f, indent=1)
        f.write("\n")
    print(path)


if __name__ == "__main__":
    main()
