/*
 * Answers ray, sphere-sweep and distance questions about a box, sphere or capsule centred at the
 * origin, in closed form with no iteration. DimsOf turns a collider and its scale into a
 * ShapeDims, and the queries read only that, switching on its kind. The ray helpers assume a start
 * outside the shape, so the public queries reject inner starts first or lean on a helper that
 * does. A sweep becomes a ray cast of the moving centre against the shape grown by the sphere's
 * radius. Outputs are meaningful only when a query returns true.
 */
#include "engine/physics/ShapeQuery.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

// Compared with a direction component in RayBox but with a squared length in RayCapsule, where it
// corresponds to a sine of about 1e-6 between ray and axis.
constexpr float kParallel = 1e-12f;

Vector3 AxisVector(int axis) {
    Vector3 a{0};
    a[axis] = 1;
    return a;
}

// Projects p onto the axis and clamps to the segment: with h = 1, a point 3 along the axis gives s
// = 1, the end. Needs a of unit length and h >= 0, since std::clamp requires ordered bounds.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& c, const Vector3& a, float h) {
    float s = std::clamp(glm::dot(p - c, a), -h, h);
    return c + a * s;
}

// The surface counts as inside, so RayBox reports a miss for a start exactly on a face.
bool InsideBox(const Vector3& o, const Vector3& e) {
    return std::fabs(o.x) <= e.x && std::fabs(o.y) <= e.y && std::fabs(o.z) <= e.z;
}

// Slab test against the box [-e, e]; the ray starts outside it.
bool RayBox(const Vector3& o, const Vector3& d, const Vector3& e, float maxT, float& t, Vector3& n) {
    if (InsideBox(o, e)) return false;
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it either misses outright or
        // the axis puts no bound on t. Skipping also avoids dividing by zero.
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        // With o.x = -3, d.x = 1 and e.x = 1 this gives t1 = 2 and t2 = 4: entry at 2 through the
        // -x face, so the normal is -x.
        float t1 = (-e[i] - o[i]) * inv, t2 = (e[i] - o[i]) * inv;
        float s = -1;  // entering through the -e face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The last slab entered is where the ray enters the box, so its axis gives the normal. On
        // a tie, as at an edge, the earlier axis stays.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative entry means the box lies behind the start, because starts inside were turned away
    // above.
    if (axis < 0 || tmin < 0 || tmin > maxT) return false;
    t = tmin;
    n = Vector3(0);
    n[axis] = sign;
    return true;
}

// Solves t² + 2bt + q = 0, which holds only for unit d. From (-3, 0, 0) along +x at a unit sphere:
// b = -3, q = 8, disc = 1, hit = 2.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxT, float& t) {
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float q = glm::dot(m, m) - r * r;
    if (q <= 0 || b > 0) return false;  // inside, or outside and heading away
    float disc = b * b - q;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    return true;
}

// A capsule around the segment c + a·s, s in [-h, h]; the ray starts outside it.
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& c, const Vector3& a, float h, float r,
                float maxT, float& t, Vector3& n) {
    float best = Mathf::Infinity;
    Vector3 m = o - c;
    // Removing the parts along the axis reduces the side wall to a circle test in the plane across
    // it.
    Vector3 mp = m - a * glm::dot(m, a);
    Vector3 dp = d - a * glm::dot(d, a);
    float A = glm::dot(dp, dp);
    if (A > kParallel) {
        float B = glm::dot(mp, dp);
        float C = glm::dot(mp, mp) - r * r;
        float disc = B * B - A * C;
        if (C > 0 && disc >= 0) {
            float hit = (-B - std::sqrt(disc)) / A;
            float y = glm::dot(m + d * hit, a);
            // The quadratic describes an endless cylinder, so a hit counts only between the cap
            // centres; beyond them the cap spheres decide.
            if (hit >= 0 && hit <= maxT && std::fabs(y) <= h) {
                best = hit;
                Vector3 p = m + d * hit;
                n = Vec::Normalized(p - a * y);
            }
        }
    }
    for (float s : {-h, h}) {
        float hit;
        Vector3 cap = c + a * s;
        // Passing the best hit as the range skips farther caps, and the strict comparison keeps
        // the wall's normal when both meet at the seam.
        if (RaySphere(o, d, cap, r, std::min(maxT, best), hit) && hit < best) {
            best = hit;
            n = Vec::Normalized(o + d * hit - cap);
        }
    }
    if (best == Mathf::Infinity) return false;
    t = best;
    return true;
}

}  // namespace

// The tolerance is 1e-6 for values up to 1 and grows with this side's value beyond that: 1e-4 at
// 100. Fields the kind doesn't use are compared too; DimsOf leaves those at their defaults.
bool ShapeDims::SameAs(const ShapeDims& o) const {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.f, std::fabs(a)); };
    return kind == o.kind && near(half.x, o.half.x) && near(half.y, o.half.y) && near(half.z, o.half.z) &&
           near(radius, o.radius) && near(halfHeight, o.halfHeight) && axis == o.axis;
}

float ShapeDims::Volume() const {
    switch (kind) {
        case ColliderShape::Box: return 8.f * half.x * half.y * half.z;
        case ColliderShape::Sphere: return 4.f / 3.f * Mathf::PI * radius * radius * radius;
        case ColliderShape::Capsule:
            // A cylinder between the cap centres plus one whole sphere: radius 0.5 and halfHeight
            // 0.5 give about 1.309.
            return Mathf::PI * radius * radius * (2.f * halfHeight + 4.f / 3.f * radius);
    }
    return 0;
}

namespace ShapeQuery {

// Absolute values keep mirrored scales and negative sizes from producing negative extents, which
// the box and segment tests rely on. The casts require shapeKind() to match the concrete class.
ShapeDims DimsOf(const Collider& collider, const Vector3& lossyScale) {
    Vector3 s = glm::abs(lossyScale);
    ShapeDims d{collider.shapeKind()};
    switch (d.kind) {
        case ColliderShape::Box:
            d.half = glm::abs(static_cast<const BoxCollider&>(collider).size()) * s * 0.5f;
            break;
        case ColliderShape::Sphere:
            d.radius = std::fabs(static_cast<const SphereCollider&>(collider).radius()) *
                       std::max({s.x, s.y, s.z});
            break;
        case ColliderShape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            d.axis = c.direction();
            int a1 = (d.axis + 1) % 3, a2 = (d.axis + 2) % 3;
            // Only the two axes across the capsule widen it; the scale along it affects the height
            // alone.
            d.radius = std::fabs(c.radius()) * std::max(s[a1], s[a2]);
            float height = std::fabs(c.height()) * s[d.axis];
            // The collider's height includes both caps: height 2 and radius 0.5 give 0.5. A height
            // below twice the radius gives 0, which is a sphere.
            d.halfHeight = std::max(0.f, height * 0.5f - d.radius);
            break;
        }
    }
    return d;
}

bool Ray(const ShapeDims& s, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& normal) {
    switch (s.kind) {
        case ColliderShape::Box: return RayBox(o, d, s.half, maxT, t, normal);
        case ColliderShape::Sphere:
            if (!RaySphere(o, d, Vector3(0), s.radius, maxT, t)) return false;
            normal = Vec::Normalized(o + d * t);
            return true;
        case ColliderShape::Capsule: {
            Vector3 a = AxisVector(s.axis);
            // Without this check a start inside the cylinder part could hit a cap sphere from
            // within: from the centre along the axis, with halfHeight 2 and radius 0.5, RayCapsule
            // would report 1.5.
            if (glm::length(o - ClosestOnSegment(o, Vector3(0), a, s.halfHeight)) <= s.radius) return false;
            return RayCapsule(o, d, Vector3(0), a, s.halfHeight, s.radius, maxT, t, normal);
        }
    }
    return false;
}

bool SphereSweep(const ShapeDims& s, const Vector3& o, const Vector3& d, float r, float maxT, float& t,
                 Vector3& point, Vector3& normal) {
    if (Distance(s, o) < r) return false;  // already overlapping at the start
    switch (s.kind) {
        case ColliderShape::Sphere: {
            if (!RaySphere(o, d, Vector3(0), s.radius + r, maxT, t)) return false;
            normal = Vec::Normalized(o + d * t);
            point = normal * s.radius;
            return true;
        }
        case ColliderShape::Capsule: {
            Vector3 a = AxisVector(s.axis);
            if (!RayCapsule(o, d, Vector3(0), a, s.halfHeight, s.radius + r, maxT, t, normal)) return false;
            Vector3 c = o + d * t;
            Vector3 q = ClosestOnSegment(c, Vector3(0), a, s.halfHeight);
            normal = Vec::Normalized(c - q);
            point = q + normal * s.radius;
            return true;
        }
        case ColliderShape::Box: {
            // The box grown by r is three slab-grown boxes and a capsule along each of the 12 edges.
            const Vector3& e = s.half;
            float best = Mathf::Infinity, hit;
            Vector3 n;
            // Cheap rejection by the fully grown box, which encloses the rounded one. A start
            // within it, say near a corner, has to skip the test because RayBox returns false
            // there.
            if (!InsideBox(o, e + Vector3(r)) && !RayBox(o, d, e + Vector3(r), maxT, hit, n)) return false;
            for (int i = 0; i < 3; ++i) {
                Vector3 grown = e;
                grown[i] += r;
                // Each box grows along one axis only, so it covers two flat faces and leaves the
                // rounded edges to the capsules.
                if (RayBox(o, d, grown, std::min(maxT, best), hit, n) && hit < best) best = hit;
            }
            for (int i = 0; i < 3; ++i) {
                // j and k are the axes across edge direction i; their four sign pairs pick its
                // four parallel edges. The capsules' caps round off the corners.
                int j = (i + 1) % 3, k = (i + 2) % 3;
                for (float sj : {-1.f, 1.f})
                    for (float sk : {-1.f, 1.f}) {
                        Vector3 c{0};
                        c[j] = sj * e[j];
                        c[k] = sk * e[k];
                        if (RayCapsule(o, d, c, AxisVector(i), e[i], r, std::min(maxT, best), hit, n) && hit < best)
                            best = hit;
                    }
            }
            if (best == Mathf::Infinity) return false;
            t = best;
            Vector3 c = o + d * t;
            // Clamping the centre finds the nearest box point, so one formula serves faces, edges
            // and corners. For half extents 1 and r = 0.5, a sweep from (-3, 0, 0) along +x stops
            // at t = 1.5 and touches (-1, 0, 0).
            point = glm::clamp(c, -e, e);
            normal = Vec::Normalized(c - point);
            return true;
        }
    }
    return false;
}

float Distance(const ShapeDims& s, const Vector3& p) {
    switch (s.kind) {
        // Clamping leaves an inner point unchanged, giving 0. With half extents 1, (4, 5, 0)
        // clamps to (1, 1, 0), a distance of 5.
        case ColliderShape::Box: return glm::length(p - glm::clamp(p, -s.half, s.half));
        case ColliderShape::Sphere: return std::max(0.f, glm::length(p) - s.radius);
        case ColliderShape::Capsule: {
            Vector3 q = ClosestOnSegment(p, Vector3(0), AxisVector(s.axis), s.halfHeight);
            return std::max(0.f, glm::length(p - q) - s.radius);
        }
    }
    return 0;
}

}  // namespace ShapeQuery
}  // namespace tf
