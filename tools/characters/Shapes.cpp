/*
 * Builds solids from flat triangles and appends them to a mesh. The shape functions compute corner
 * points in the solid's own space and pass them, directly or through Quad, to Tri along with a
 * point inside the solid. Tri applies the placement and uses that point to settle which way the
 * face looks, so callers need not care about winding.
 */
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace characters {

vec4 Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, 1.f};
}

namespace {
// One flat triangle facing away from `inside` (clockwise seen from its front).
void Tri(MeshData& m, const Solid& s, vec3 a, vec3 b, vec3 c, vec3 inside) {
    a = vec3(s.place * vec4(a, 1));
    b = vec3(s.place * vec4(b, 1));
    c = vec3(s.place * vec4(c, 1));
    inside = vec3(s.place * vec4(inside, 1));
    vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // Drops triangles without area, such as the cap of a cylinder whose radius is zero, which have
    // no normal.
    if (len < 1e-10f) return;
    n /= len;
    // A normal pointing towards the inside means the winding is reversed. Testing after placement
    // also covers placements that mirror.
    if (glm::dot(n, (a + b + c) / 3.f - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Vertices are not shared between triangles, since each needs its own face normal to look
    // flat.
    for (vec3 p : {a, b, c}) m.vertices.push_back({p, n, s.color, static_cast<std::uint8_t>(s.joint)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// The corners must go round the edge in order, as the split runs from a to c.
void Quad(MeshData& m, const Solid& s, vec3 a, vec3 b, vec3 c, vec3 d, vec3 inside) {
    Tri(m, s, a, b, c, inside);
    Tri(m, s, a, c, d, inside);
}
}  // namespace

void RoundBox(MeshData& mesh, const Solid& s, vec3 half, float round, int segments) {
    round = std::min({round, half.x, half.y, half.z});
    const vec3 inner = half - vec3(round);
    // Points beyond the inner box are pulled to `round` from it. With half 1 and round 0.25, the
    // edge point (1, 1, 0) has core (0.75, 0.75, 0) and ends at (0.927, 0.927, 0).
    auto shape = [&](vec3 q) {  // q on the unit cube
        vec3 p = q * half;
        vec3 core = glm::clamp(p, -inner, inner);
        vec3 d = p - core;
        float len = glm::length(d);
        return len > 1e-6f ? core + d / len * round : p;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int i = 0; i < segments; ++i)
                for (int j = 0; j < segments; ++j) {
                    auto at = [&](int a, int b) {
                        vec3 q(0);
                        q[axis] = static_cast<float>(sign);
                        q[u] = -1 + 2.f * a / segments;
                        q[v] = -1 + 2.f * b / segments;
                        return shape(q);
                    };
                    Quad(mesh, s, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), vec3(0));
                }
        }
}

void Ball(MeshData& mesh, const Solid& s, vec3 radii, int segments) {
    // A fully rounded unit box is a sphere. Stretching it through the placement keeps the normals
    // right, because Tri computes them afterwards.
    Solid scaled = s;
    scaled.place = s.place * glm::scale(glm::mat4(1), radii);
    RoundBox(mesh, scaled, vec3(1), 1, segments);
}

void Cylinder(MeshData& mesh, const Solid& s, float length, float r0, float r1, int sides) {
    const float kTau = 6.28318530718f;
    for (int i = 0; i < sides; ++i) {
        float a0 = kTau * i / sides, a1 = kTau * (i + 1) / sides;
        vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        vec3 b0 = d0 * r0, b1 = d1 * r0, t0 = d0 * r1 + vec3(0, length, 0), t1 = d1 * r1 + vec3(0, length, 0);
        vec3 mid(0, length * 0.5f, 0);
        Quad(mesh, s, b0, b1, t1, t0, mid);
        Tri(mesh, s, vec3(0), b1, b0, mid);
        Tri(mesh, s, vec3(0, length, 0), t0, t1, mid);
    }
}

void Blade(MeshData& mesh, const Solid& s, float y0, float y1, const std::function<float(float)>& hw, float thickness,
           int steps) {
    auto ring = [&](int i, vec3 out[4]) {
        float t = static_cast<float>(i) / steps;
        float y = y0 + (y1 - y0) * t;
        float w = std::max(hw(t), 0.f);
        // Thins the blade where it narrows: at a fifth of the base width it is 0.2 * 1.5 + 0.2 =
        // half as thick.
        float th = thickness * std::min(1.f, w / std::max(hw(0), 1e-4f) * 1.5f + 0.2f);
        out[0] = {-w, y, 0};
        out[1] = {0, y, -th};
        out[2] = {w, y, 0};
        out[3] = {0, y, th};
    };
    vec3 a[4], b[4];
    ring(0, a);
    // The inside point sits slightly inwards, because one in the cap's own plane could not tell
    // its two sides apart.
    for (int k = 0; k < 4; ++k) Tri(mesh, s, vec3(0, y0, 0), a[k], a[(k + 1) % 4], vec3(0, y0 + 0.01f * (y1 - y0), 0));
    for (int i = 0; i < steps; ++i) {
        ring(i + 1, b);
        vec3 mid(0, (a[0].y + b[0].y) * 0.5f, 0);
        for (int k = 0; k < 4; ++k) Quad(mesh, s, a[k], a[(k + 1) % 4], b[(k + 1) % 4], b[k], mid);
        std::copy(b, b + 4, a);
    }
    for (int k = 0; k < 4; ++k) Tri(mesh, s, vec3(0, y1, 0), a[k], a[(k + 1) % 4], vec3(0, y1 - 0.01f * (y1 - y0), 0));
}

}  // namespace characters
