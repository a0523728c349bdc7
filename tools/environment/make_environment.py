#!/usr/bin/env python3
"""Writes the level environment: ground, path, props and zone markers as glTF binaries, and one prefab
per piece.

    tools/environment/regenerate [OUT]                      # the entry point (tools/README.md)

Files, below _Game:
    Art/Environment/<Piece>.glb             the models (flat-shaded, vertex colours, one toon material)
    Prefabs/Environment/<Piece>.prefab.json  what level scenes place (ground pieces carry colliders)

Output is deterministic: every piece draws from its own seeded generator. The game never runs this tool.
The track runs along +z; x = 0 is its middle. A ground piece is SEGMENT long, so a level lays them end to
end from the start line.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb import Mesh, add, hex_color, rotate_y, write_glb  # noqa: E402

SEGMENT = 10.0          # length of a ground and path piece along the track
GROUND_HALF_WIDTH = 22.0
PATH_HALF_WIDTH = 1.6
SHADOW = hex_color("#7E74C8")   # the world's one cool shadow tone

C = {k: hex_color(v) for k, v in {
    "grass": "#7BC86C", "grass_light": "#8AD47A", "grass_dark": "#6AB85E", "grass_far": "#79B9A0",
    "hill": "#6DB96A", "hill_dark": "#5AA863", "hill_far": "#8FC7B8",
    "path": "#E8C987", "path_edge": "#D9B56E", "path_stone": "#C9A66A", "stone_light": "#D6BC86",
    "rock": "#A0A8B8", "rock_light": "#B4BCCB", "rock_dark": "#8C93A6",
    "leaf": "#3FA34D", "leaf_dark": "#2E8B57", "leaf_light": "#52B55C", "trunk": "#8A5A3B",
    "bush": "#49A857", "flower_pink": "#FF8FB1", "flower_yellow": "#FFD54F", "flower_white": "#FFF6E8",
    "wood": "#B07A4A", "wood_dark": "#8A5A3B", "wood_light": "#C99563", "metal": "#6B7288",
    "banner_red": "#EB5757", "banner_gold": "#FFC93C", "banner_blue": "#2F80ED",
    "fire_core": "#FFF1A8", "fire": "#FFB300", "fire_outer": "#FF7A2F", "iron": "#4A4F63",
    "ring": "#F6E7B8", "ring_gold": "#FFD54F",
}.items()}


# The track's top faces the sun (#FFF4E0, intensity 1) and takes the sky's ambient (0.21, 0.23, 0.26) as
# well, which would turn the path a pale yellow: its colours are divided by that light so that on screen
# it reads as the warm sand of the style guide (#E8C987, darker edges and stones).
LIT_TOP = (1.0 + 0.21, 0.957 + 0.23, 0.878 + 0.26)
for _name in ("path", "path_edge", "path_stone", "stone_light"):
    C[_name] = tuple(min(1.0, c / lit) for c, lit in zip(C[_name], LIT_TOP))


def jittered_row(rng, count, amplitude):
    return [rng.uniform(-amplitude, amplitude) for _ in range(count)]


# --- ground ---------------------------------------------------------------------------------------------

def ground(seed):
    """A grass slab SEGMENT long: flat near the track, rising into low hills at both edges so the view
    never ends on a straight line. Its ends match every other ground piece (heights fixed there)."""
    rng = random.Random(seed)
    mesh = Mesh("Ground")
    xs = [-GROUND_HALF_WIDTH, -16.0, -12.0, -9.0, -6.0, -3.5, 0.0, 3.5, 6.0, 9.0, 12.0, 16.0, GROUND_HALF_WIDTH]
    zs = [0.0, SEGMENT / 3, 2 * SEGMENT / 3, SEGMENT]

    def height(x, row):
        edge = max(0.0, abs(x) - 8.0)
        base = 0.0 if edge == 0 else min(3.2, 0.04 * edge * edge + 0.1 * edge)
        if row in (0, len(zs) - 1):
            return base
        return base + (rng.uniform(0.0, 0.9) if edge > 0 else 0.0)

    grid = []
    for r, z in enumerate(zs):
        row = []
        for x in xs:
            dx = 0.0 if r in (0, len(zs) - 1) or abs(x) in (0.0, GROUND_HALF_WIDTH) else rng.uniform(-0.6, 0.6)
            dz = 0.0 if r in (0, len(zs) - 1) else rng.uniform(-0.8, 0.8)
            row.append((x + dx, height(x, r), z + dz))
        grid.append(row)
    for r in range(len(zs) - 1):
        for i in range(len(xs) - 1):
            a, b, c, d = grid[r][i], grid[r][i + 1], grid[r + 1][i + 1], grid[r + 1][i]
            mid = abs(xs[i] + xs[i + 1]) / 2
            if mid > 14:
                tones = (C["hill"], C["hill_dark"], C["grass_far"])
            elif mid > 8:
                tones = (C["grass"], C["grass"], C["hill"], C["grass_dark"])
            else:
                tones = (C["grass"],) * 6 + (C["grass_light"], C["grass_dark"])
            mesh.triangle(a, b, c, tones[rng.randrange(len(tones))], up=True)
            mesh.triangle(a, c, d, tones[rng.randrange(len(tones))], up=True)
    return mesh


def path(seed):
    """The running track: a sandy strip a little above the grass with a wavy, darker rim and a few inset
    flagstones."""
    rng = random.Random(seed)
    mesh = Mesh("Path")
    steps = 6
    y = 0.03
    left = [-PATH_HALF_WIDTH + (0 if i in (0, steps) else rng.uniform(-0.25, 0.25)) for i in range(steps + 1)]
    right = [PATH_HALF_WIDTH + (0 if i in (0, steps) else rng.uniform(-0.25, 0.25)) for i in range(steps + 1)]
    for i in range(steps):
        z0, z1 = SEGMENT * i / steps, SEGMENT * (i + 1) / steps
        l0, l1, r0, r1 = left[i], left[i + 1], right[i], right[i + 1]
        mesh.quad((l0 + 0.3, y, z0), (r0 - 0.3, y, z0), (r1 - 0.3, y, z1), (l1 + 0.3, y, z1), C["path"], up=True)
        mesh.quad((l0, y - 0.01, z0), (l0 + 0.3, y, z0), (l1 + 0.3, y, z1), (l1, y - 0.01, z1), C["path_edge"], up=True)
        mesh.quad((r0 - 0.3, y, z0), (r0, y - 0.01, z0), (r1, y - 0.01, z1), (r1 - 0.3, y, z1), C["path_edge"], up=True)
    for _ in range(7):
        cx, cz = rng.uniform(-0.9, 0.9), rng.uniform(0.6, SEGMENT - 0.6)
        r, sides, turn = rng.uniform(0.18, 0.34), rng.choice((5, 6)), rng.uniform(0, 60)
        ring = [(cx + math.sin(math.radians(turn + 360 * k / sides)) * r, y + 0.012,
                 cz + math.cos(math.radians(turn + 360 * k / sides)) * r * 0.8) for k in range(sides)]
        col = rng.choice((C["path_stone"], C["stone_light"]))
        for k in range(1, sides - 1):
            mesh.triangle(ring[0], ring[k], ring[k + 1], col, up=True)
    return mesh


# --- props ----------------------------------------------------------------------------------------------

def rock(seed, size):
    rng = random.Random(seed)
    mesh = Mesh("Rock")
    shades = (C["rock"], C["rock_light"], C["rock"], C["rock_dark"])
    mesh.blob((0, size * 0.35, 0), (size, size * 0.7, size * 0.85), C["rock"], rng, rings=3, segments=6,
              jitter=0.18, shades=shades)
    if size > 0.8:
        mesh.blob((size * 0.85, size * 0.15, -size * 0.3), (size * 0.45, size * 0.35, size * 0.4), C["rock"], rng,
                  rings=3, segments=5, jitter=0.2, shades=shades)
    return mesh


def pine(seed, height):
    rng = random.Random(seed)
    mesh = Mesh("Pine")
    mesh.frustum((0, 0, 0), height * 0.25, height * 0.07, height * 0.05, 5, C["trunk"])
    tiers = 3
    for t in range(tiers):
        base = height * (0.2 + 0.24 * t)
        radius = height * (0.32 - 0.07 * t)
        col = (C["leaf_dark"], C["leaf"], C["leaf_light"])[t]
        mesh.frustum((0, base, 0), height * 0.42, radius, 0.0, 7, col, twist=rng.uniform(0, 50))
    return mesh


def round_tree(seed, height):
    rng = random.Random(seed)
    mesh = Mesh("RoundTree")
    mesh.frustum((0, 0, 0), height * 0.45, height * 0.08, height * 0.06, 5, C["trunk"])
    shades = (C["leaf"], C["leaf_light"], C["leaf_dark"])
    mesh.blob((0, height * 0.68, 0), (height * 0.3, height * 0.27, height * 0.3), C["leaf"], rng, rings=4,
              segments=7, jitter=0.08, shades=shades)
    mesh.blob((height * 0.2, height * 0.5, height * 0.05), (height * 0.18, height * 0.16, height * 0.18), C["leaf"],
              rng, rings=3, segments=6, jitter=0.08, shades=shades)
    return mesh


def bush(seed, flowers):
    rng = random.Random(seed)
    mesh = Mesh("Bush")
    shades = (C["bush"], C["leaf_light"], C["leaf"])
    for cx, cz, r in ((0, 0, 0.55), (0.5, 0.15, 0.4), (-0.45, 0.1, 0.38)):
        mesh.blob((cx, r * 0.7, cz), (r, r * 0.85, r), C["bush"], rng, rings=3, segments=6, jitter=0.1, shades=shades)
    if flowers:
        col = C["flower_pink"] if seed % 2 else C["flower_yellow"]
        for _ in range(5):
            a = rng.uniform(0, 2 * math.pi)
            p = (math.sin(a) * 0.5, 0.55 + rng.uniform(0, 0.3), math.cos(a) * 0.45 - 0.1)
            mesh.box(p, (0.12, 0.12, 0.12), col, yaw=rng.uniform(0, 90))
    return mesh


def grass_tufts(seed):
    """A patch of blades and a few flowers that breaks up the grass between props."""
    rng = random.Random(seed)
    mesh = Mesh("Tufts")
    for _ in range(6):
        cx, cz = rng.uniform(-0.8, 0.8), rng.uniform(-0.8, 0.8)
        for k in range(3):
            a = math.radians(rng.uniform(0, 360))
            h = rng.uniform(0.25, 0.45)
            base_l = add((cx, 0, cz), rotate_y((-0.06, 0, 0), math.degrees(a)))
            base_r = add((cx, 0, cz), rotate_y((0.06, 0, 0), math.degrees(a)))
            tip = add((cx, h, cz), rotate_y((rng.uniform(-0.08, 0.08), 0, 0.06), math.degrees(a)))
            col = (C["grass_dark"], C["leaf_light"], C["grass_light"])[k]
            mesh.triangle(base_l, base_r, tip, col, outward_from=add((cx, h * 0.3, cz), rotate_y((0, 0, -1), math.degrees(a))))
            mesh.triangle(base_r, base_l, tip, col, outward_from=add((cx, h * 0.3, cz), rotate_y((0, 0, 1), math.degrees(a))))
    for _ in range(3):
        p = (rng.uniform(-0.7, 0.7), 0.3, rng.uniform(-0.7, 0.7))
        mesh.frustum((p[0], 0, p[2]), 0.3, 0.015, 0.015, 3, C["grass_dark"])
        mesh.box(p, (0.1, 0.06, 0.1), rng.choice((C["flower_white"], C["flower_yellow"], C["flower_pink"])), yaw=45)
    return mesh


def fence():
    """Two posts and two rails, 2.4 m long along x, posts at x = +-1.1."""
    mesh = Mesh("Fence")
    for x in (-1.1, 1.1):
        mesh.box((x, 0.45, 0), (0.16, 0.9, 0.16), C["wood_dark"], top=C["wood_light"])
        mesh.frustum((x, 0.9, 0), 0.1, 0.11, 0.0, 4, C["wood_dark"], twist=45)
    mesh.box((0, 0.62, 0), (2.4, 0.12, 0.07), C["wood"], top=C["wood_light"])
    mesh.box((0, 0.32, 0), (2.4, 0.12, 0.07), C["wood"], top=C["wood_light"], roll=2.0)
    return mesh


def crates(seed):
    rng = random.Random(seed)
    mesh = Mesh("Crates")

    def crate(centre, s, yaw):
        mesh.box(centre, (s, s, s), C["wood"], yaw=yaw, top=C["wood_light"])
        for dy in (-s * 0.42, s * 0.42):
            mesh.box(add(centre, (0, dy, 0)), (s * 1.04, s * 0.12, s * 1.04), C["wood_dark"], yaw=yaw)
        for dx in (-s * 0.42, s * 0.42):
            mesh.box(add(centre, rotate_y((dx, 0, 0), yaw)), (s * 0.12, s * 1.02, s * 1.04), C["wood_dark"], yaw=yaw)

    crate((0, 0.35, 0), 0.7, rng.uniform(-10, 10))
    crate((0.72, 0.3, 0.1), 0.6, rng.uniform(10, 30))
    crate((0.3, 0.98, 0.05), 0.55, rng.uniform(-30, -10))
    # a barrel beside them
    mesh.frustum((-0.75, 0, 0.2), 0.8, 0.3, 0.3, 8, C["wood"], cap_color=C["wood_light"])
    for y in (0.15, 0.62):
        mesh.frustum((-0.75, y, 0.2), 0.06, 0.32, 0.32, 8, C["iron"])
    return mesh


def banner(colour, trim):
    """A pole with a hanging cloth that faces -z (the camera)."""
    mesh = Mesh("Banner")
    mesh.frustum((0, 0, 0), 3.3, 0.07, 0.06, 6, C["wood_dark"])
    mesh.box((0.45, 3.05, 0), (1.1, 0.08, 0.08), C["wood_dark"])
    mesh.blob((0, 3.38, 0), (0.11, 0.11, 0.11), C["banner_gold"], random.Random(5), rings=2, segments=5, jitter=0)
    top, bottom = 2.98, 1.45
    x0, x1 = 0.1, 0.95
    cloth = [(x0, top, -0.05), (x1, top, -0.05), (x1, bottom + 0.25, -0.08), ((x0 + x1) / 2, bottom, -0.1),
             (x0, bottom + 0.25, -0.08)]
    back = [(p[0], p[1], p[2] + 0.04) for p in cloth]
    for face, c in ((cloth, (0.5, 2.2, 1.0)), (back, (0.5, 2.2, -1.0))):
        for k in range(1, len(face) - 1):
            mesh.triangle(face[0], face[k], face[k + 1], colour, outward_from=c)
    # a golden stripe and emblem on the front
    mesh.box(((x0 + x1) / 2, top - 0.18, -0.1), (x1 - x0, 0.1, 0.02), trim)
    mesh.box(((x0 + x1) / 2, 2.15, -0.11), (0.3, 0.3, 0.02), trim, roll=45)
    return mesh


def brazier(seed):
    """A tripod bowl with a low-poly flame: marks a fighting arena."""
    rng = random.Random(seed)
    mesh = Mesh("Brazier")
    for k in range(3):
        a = 120 * k + 30
        foot = rotate_y((0, 0, 0.42), a)
        mesh.box(add(foot, (0, 0.45, 0)), (0.08, 0.95, 0.08), C["iron"], yaw=a, pitch=-14)
    mesh.frustum((0, 0.85, 0), 0.35, 0.2, 0.45, 8, C["iron"], cap_color=C["fire_outer"])
    mesh.frustum((0, 1.18, 0), 0.06, 0.47, 0.47, 8, C["metal"], cap_color=C["fire_outer"])
    mesh.frustum((0, 1.22, 0), 0.75, 0.36, 0.0, 6, C["fire_outer"], twist=rng.uniform(0, 60))
    mesh.frustum((0.05, 1.22, 0.02), 0.95, 0.26, 0.0, 5, C["fire"], twist=rng.uniform(0, 60))
    mesh.frustum((-0.03, 1.24, -0.03), 0.55, 0.15, 0.0, 5, C["fire_core"], twist=rng.uniform(0, 60))
    return mesh


def zone_ring():
    """The faint ring that marks where a zone's fight happens, laid on the path."""
    mesh = Mesh("ZoneRing")
    sides, r0, r1, y = 28, 2.9, 3.12, 0.045
    for k in range(sides):
        a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
        p = [(math.sin(a) * r, y, math.cos(a) * r) for a, r in ((a0, r0), (a1, r0), (a1, r1), (a0, r1))]
        mesh.quad(*p, C["ring"], up=True)
    for k in range(8):
        a = 2 * math.pi * (k + 0.5) / 8
        c = (math.sin(a) * 3.01, y + 0.004, math.cos(a) * 3.01)
        d = [add(c, rotate_y(v, math.degrees(a))) for v in ((0, 0, 0.22), (0.16, 0, 0), (0, 0, -0.22), (-0.16, 0, 0))]
        mesh.quad(*d, C["ring_gold"], up=True)
    return mesh


def gate():
    """Two stone pillars and a wooden beam with a gold plate: the end of the track."""
    rng = random.Random(11)
    mesh = Mesh("Gate")
    for x in (-2.4, 2.4):
        mesh.box((x, 0.25, 0), (0.95, 0.5, 0.95), C["rock_dark"], top=C["rock"])
        mesh.box((x, 2.0, 0), (0.7, 3.1, 0.7), C["rock"], top=C["rock_light"], yaw=rng.uniform(-4, 4))
        mesh.box((x, 3.65, 0), (0.9, 0.25, 0.9), C["rock_light"])
    mesh.box((0, 3.95, 0), (6.0, 0.45, 0.5), C["wood"], top=C["wood_light"])
    mesh.box((0, 3.95, -0.27), (1.6, 0.55, 0.06), C["banner_gold"])
    return mesh


def hills(seed):
    """Far hills across the end of the track (a backdrop past the last zone)."""
    rng = random.Random(seed)
    mesh = Mesh("Hills")
    for k in range(7):
        x = -36 + k * 12 + rng.uniform(-3, 3)
        h = rng.uniform(6, 12)
        col = rng.choice((C["hill_far"], C["grass_far"], C["hill"]))
        mesh.frustum((x, -0.5, rng.uniform(0, 8)), h, rng.uniform(9, 13), rng.uniform(1.5, 3.5), 7, col,
                     cap_color=C["hill_far"], twist=rng.uniform(0, 50))
    for k in range(6):
        x = -30 + k * 12 + rng.uniform(-2, 2)
        mesh.frustum((x, 0, rng.uniform(-6, -2)), rng.uniform(5, 8), 1.8, 0.0, 7, C["leaf_dark"], twist=rng.uniform(0, 50))
    return mesh


# --- output ---------------------------------------------------------------------------------------------

def arena(seed):
    """A zone's arena in one model: the ring on the track, a red and a blue banner beyond it and a brazier
    either side of its far edge, between them (on the near edge the one ahead loomed large at the fight
    camera's corner); one model, so every arena of a level is one instanced draw."""
    mesh = Mesh("Arena")
    parts = [(zone_ring(), (0, 0, 0), 0)]
    for side in (-1, 1):
        parts.append((brazier(seed + side), (side * 2.6, 0, 3.2), 40 * side))
        parts.append((banner(C["banner_red"] if side < 0 else C["banner_blue"], C["banner_gold"]),
                      (side * 4.6, 0, 2.2), 180 if side < 0 else 0))
    for part, offset, yaw in parts:
        for p, n, c in zip(part.positions, part.normals, part.colors):
            mesh.positions.append(add(rotate_y(p, yaw), offset))
            mesh.normals.append(rotate_y(n, yaw))
            mesh.colors.append(c)
    return mesh


def pieces():
    """(name, mesh, collider): collider is a box (centre, size) for pieces the fighters stand on.
    Few distinct models on purpose: each model a level uses more than once is one instanced draw call,
    so variety comes from scale, yaw and placement rather than from more models."""
    yield "Ground", ground(101), ((0, -0.5, SEGMENT / 2), (2 * GROUND_HALF_WIDTH, 1.0, SEGMENT))
    yield "Path1", path(301), None
    yield "Path2", path(302), None
    yield "Rock1", rock(401, 0.6), None
    yield "Rock2", rock(402, 1.1), None
    yield "Pine", pine(501, 4.4), None
    yield "RoundTree", round_tree(601, 3.8), None
    yield "Bush1", bush(701, False), None
    yield "Bush2", bush(702, True), None
    yield "Tufts", grass_tufts(801), None
    yield "Fence", fence(), None
    yield "Crates", crates(901), None
    yield "Arena", arena(1001), None
    yield "BannerRed", banner(C["banner_red"], C["banner_gold"]), None
    yield "BannerBlue", banner(C["banner_blue"], C["banner_gold"]), None
    yield "Brazier", brazier(1001), None
    yield "ZoneRing", zone_ring(), None
    yield "Gate", gate(), None
    yield "Hills", hills(1101), None


def prefab(name, collider):
    doc = {"name": name, "children": [{"$prefab": "Art/Environment/" + name, "name": "Model"}]}
    if collider:
        centre, size = collider
        doc["components"] = [{"$type": "BoxCollider", "center": list(centre), "size": list(size)}]
    return doc


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default="_Game", help="the content root to write into")
    parser.add_argument("--stats", action="store_true", help="print each piece's triangle count")
    args = parser.parse_args()
    art = os.path.join(args.root, "Art", "Environment")
    prefabs = os.path.join(args.root, "Prefabs", "Environment")
    os.makedirs(art, exist_ok=True)
    os.makedirs(prefabs, exist_ok=True)
    for name, mesh, collider in pieces():
        write_glb(os.path.join(art, name + ".glb"), [mesh], SHADOW)
        with open(os.path.join(prefabs, name + ".prefab.json"), "w") as f:
            json.dump(prefab(name, collider), f, indent=2)
            f.write("\n")
        if args.stats:
            print(f"{name}: {mesh.triangle_count} triangles, {len(mesh.positions)} vertices")


if __name__ == "__main__":
    main()
