"""Low-poly, flat-shaded meshes with vertex colours, written as glTF 2.0 binaries.

Geometry is authored in the game's world space (left-handed: +x right, +y up, +z forward) and mirrored
on z when written, so the importer's own mirror brings it back unchanged. Every face gets its own three
vertices and its face normal (the flat look); colours live in the vertices and one white toon material
carries the shadow tone, so every prop of a level can share one draw state.
"""

import json
import math
import struct


def hex_color(value):
    """#RRGGBB (or 0xRRGGBB) as an (r, g, b) tuple of 0..1."""
    if isinstance(value, str):
        value = int(value.lstrip("#"), 16)
    return ((value >> 16 & 255) / 255.0, (value >> 8 & 255) / 255.0, (value & 255) / 255.0)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalize(a):
    length = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if length < 1e-9 else scale(a, 1.0 / length)


def rotate_y(p, degrees):
    """Yaw as the engine turns it: +90 degrees takes +z to +x."""
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rotate_x(p, degrees):
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rotate_z(p, degrees):
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


class Mesh:
    """Triangles with one colour each. `solid` faces are turned to look away from a centre, which is
    right for the convex pieces every prop is built from."""

    def __init__(self, name):
        self.name = name
        self.positions = []
        self.normals = []
        self.colors = []

    def triangle(self, a, b, c, color, outward_from=None, up=False):
        n = cross(sub(b, a), sub(c, a))
        if outward_from is not None:
            centre = scale(add(add(a, b), c), 1.0 / 3.0)
            if dot(n, sub(centre, outward_from)) < 0:
                b, c = c, b
                n = scale(n, -1)
        elif up and n[1] < 0:
            b, c = c, b
            n = scale(n, -1)
        if dot(n, n) < 1e-14:
            return
        n = normalize(n)
        for p in (a, b, c):
            self.positions.append(p)
            self.normals.append(n)
            self.colors.append(color)

    def quad(self, a, b, c, d, color, outward_from=None, up=False):
        self.triangle(a, b, c, color, outward_from, up)
        self.triangle(a, c, d, color, outward_from, up)

    @property
    def triangle_count(self):
        return len(self.positions) // 3

    # --- solids -------------------------------------------------------------------------------------

    def box(self, centre, size, color, yaw=0.0, top=None, pitch=0.0, roll=0.0):
        """An axis box turned by roll (z), pitch (x), then yaw (y) about its centre; `top` colours the top."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        corners = []
        for x in (-hx, hx):
            for y in (-hy, hy):
                for z in (-hz, hz):
                    p = rotate_y(rotate_x(rotate_z((x, y, z), roll), pitch), yaw)
                    corners.append(add(centre, p))
        def c(i, j, k):
            return corners[i * 4 + j * 2 + k]
        faces = [
            ((c(0, 0, 0), c(0, 1, 0), c(0, 1, 1), c(0, 0, 1)), color),
            ((c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)), color),
            ((c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)), color),
            ((c(0, 1, 0), c(1, 1, 0), c(1, 1, 1), c(0, 1, 1)), top or color),
            ((c(0, 0, 0), c(1, 0, 0), c(1, 1, 0), c(0, 1, 0)), color),
            ((c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)), color),
        ]
        for quad, col in faces:
            self.quad(*quad, col, outward_from=centre)

    def frustum(self, base, height, r0, r1, sides, color, cap_color=None, twist=0.0, tilt=(0.0, 0.0)):
        """A prism from radius r0 at `base` to r1 at `height` above it (r1 = 0: a cone)."""
        centre = add(base, (tilt[0] * 0.5, height * 0.5, tilt[1] * 0.5))
        top_centre = add(base, (tilt[0], height, tilt[1]))
        ring0, ring1 = [], []
        for i in range(sides):
            a = math.radians(twist + 360.0 * i / sides)
            ring0.append(add(base, (math.sin(a) * r0, 0.0, math.cos(a) * r0)))
            ring1.append(add(top_centre, (math.sin(a) * r1, 0.0, math.cos(a) * r1)))
        for i in range(sides):
            j = (i + 1) % sides
            if r1 > 1e-6:
                self.quad(ring0[i], ring0[j], ring1[j], ring1[i], color, outward_from=centre)
            else:
                self.triangle(ring0[i], ring0[j], top_centre, color, outward_from=centre)
        for i in range(1, sides - 1):
            self.triangle(ring0[0], ring0[i], ring0[i + 1], color, outward_from=centre)
            if r1 > 1e-6:
                self.triangle(ring1[0], ring1[i], ring1[i + 1], cap_color or color, outward_from=centre)

    def blob(self, centre, radii, color, rng, rings=3, segments=6, jitter=0.12, shades=None):
        """A faceted, slightly irregular ellipsoid (rocks, bushes, tree crowns)."""
        rows = []
        for r in range(rings + 1):
            v = math.pi * r / rings
            row = []
            count = 1 if r in (0, rings) else segments
            for s in range(count):
                u = 2 * math.pi * (s + 0.5 * (r % 2)) / segments
                k = 1.0 + (rng.uniform(-jitter, jitter) if 0 < r < rings else rng.uniform(-jitter, 0) * 0.5)
                p = (math.sin(v) * math.sin(u) * radii[0] * k, math.cos(v) * radii[1] * k,
                     math.sin(v) * math.cos(u) * radii[2] * k)
                row.append(add(centre, p))
            rows.append(row)

        def shade():
            if not shades:
                return color
            return shades[rng.randrange(len(shades))]

        for s in range(segments):
            self.triangle(rows[0][0], rows[1][s], rows[1][(s + 1) % segments], shade(), outward_from=centre)
            self.triangle(rows[rings][0], rows[rings - 1][s], rows[rings - 1][(s + 1) % segments], shade(),
                          outward_from=centre)
        for r in range(1, rings - 1):
            for s in range(segments):
                t = (s + 1) % segments
                col = shade()
                if r % 2:
                    self.triangle(rows[r][s], rows[r + 1][s], rows[r + 1][t], col, outward_from=centre)
                    self.triangle(rows[r][s], rows[r + 1][t], rows[r][t], col, outward_from=centre)
                else:
                    self.triangle(rows[r][s], rows[r + 1][s], rows[r][t], col, outward_from=centre)
                    self.triangle(rows[r][t], rows[r + 1][s], rows[r + 1][t], col, outward_from=centre)


def write_glb(path, meshes, shadow_color):
    """One node per mesh, one white toon material; deterministic bytes for the same meshes."""
    bin_data = bytearray()
    views, accessors, gltf_meshes, nodes = [], [], [], []

    def add_view(payload, target):
        while len(bin_data) % 4:
            bin_data.append(0)
        views.append({"buffer": 0, "byteOffset": len(bin_data), "byteLength": len(payload), "target": target})
        bin_data.extend(payload)
        return len(views) - 1

    for mesh in meshes:
        count = len(mesh.positions)
        mirrored = [(p[0], p[1], -p[2]) for p in mesh.positions]
        lo = [min(p[i] for p in mirrored) for i in range(3)]
        hi = [max(p[i] for p in mirrored) for i in range(3)]
        pos = b"".join(struct.pack("<3f", *p) for p in mirrored)
        nrm = b"".join(struct.pack("<3f", n[0], n[1], -n[2]) for n in mesh.normals)
        col = b"".join(struct.pack("<4B", *(max(0, min(255, int(round(c * 255)))) for c in (*rgb, 1.0)))
                       for rgb in mesh.colors)
        idx = b"".join(struct.pack("<H" if count < 65536 else "<I", i) for i in range(count))
        p_acc = len(accessors)
        accessors.append({"bufferView": add_view(pos, 34962), "componentType": 5126, "count": count, "type": "VEC3",
                          "min": [round(v, 6) for v in lo], "max": [round(v, 6) for v in hi]})
        accessors.append({"bufferView": add_view(nrm, 34962), "componentType": 5126, "count": count, "type": "VEC3"})
        accessors.append({"bufferView": add_view(col, 34962), "componentType": 5121, "normalized": True,
                          "count": count, "type": "VEC4"})
        accessors.append({"bufferView": add_view(idx, 34963), "componentType": 5123 if count < 65536 else 5125,
                          "count": count, "type": "SCALAR"})
        gltf_meshes.append({"name": mesh.name, "primitives": [{
            "attributes": {"POSITION": p_acc, "NORMAL": p_acc + 1, "COLOR_0": p_acc + 2},
            "indices": p_acc + 3, "material": 0}]})
        nodes.append({"name": mesh.name, "mesh": len(gltf_meshes) - 1})

    while len(bin_data) % 4:
        bin_data.append(0)
    gltf = {
        "asset": {"version": "2.0", "generator": "tileforge environment tool"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "nodes": nodes,
        "materials": [{"name": "Toon",
                       "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0},
                       "extras": {"shadowColor": [round(c, 4) for c in shadow_color]}}],
        "meshes": gltf_meshes,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(bin_data)}],
    }
    text = json.dumps(gltf, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    out = bytearray()
    out += struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(bin_data))
    out += struct.pack("<I4s", len(text), b"JSON") + text
    out += struct.pack("<I4s", len(bin_data), b"BIN\0") + bin_data
    with open(path, "wb") as f:
        f.write(out)
