// Low-poly solids with flat faces and bevelled edges, added to a mesh in place: rounded boxes (and
// with full rounding, spheres and ellipsoids), tapered cylinders and double-edged blades. Each solid
// is one colour, moved by one bone.
#pragma once

#include "Glb.h"

#include <functional>

namespace characters {

// A colour from 0xRRGGBB.
vec4 Hex(std::uint32_t rgb);

struct Solid {
    glm::mat4 place{1};  // where the unit solid goes
    vec4 color{1};
    int joint = 0;
};

// A box of half size `half` whose edges are rounded with radius `round` (<= the smallest half);
// `segments` faces across each side.
void RoundBox(MeshData& mesh, const Solid& s, vec3 half, float round, int segments = 3);
// An ellipsoid of radii `radii`, low poly.
void Ball(MeshData& mesh, const Solid& s, vec3 radii, int segments = 3);
// A cylinder along +y from 0 to `length`, radius r0 at the bottom and r1 at the top, `sides` faces.
void Cylinder(MeshData& mesh, const Solid& s, float length, float r0, float r1, int sides = 8);
// A blade along +y from y0 to y1, half width hw(t) for t = 0..1, a diamond section `thickness` deep.
void Blade(MeshData& mesh, const Solid& s, float y0, float y1, const std::function<float(float)>& hw, float thickness,
           int steps = 12);

}  // namespace characters
