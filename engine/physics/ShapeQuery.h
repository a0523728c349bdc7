// Exact ray casts, sphere sweeps and distances against the collider shapes, in the shape's own frame
// (centred at the origin, unrotated). The physics world finds candidates with its broadphase and asks
// these for the answer, so queries are exact and do not depend on contact margins.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace tf {

class Collider;

// A collider's shape in world units (scale applied).
struct ShapeDims {
    ColliderShape kind;
    Vector3 half{0};        // box: half extents
    float radius = 0;       // sphere and capsule
    float halfHeight = 0;   // capsule: half the distance between the two cap centres
    int axis = 1;           // capsule: 0 = x, 1 = y, 2 = z

    bool SameAs(const ShapeDims& o) const;
    float Volume() const;
};

namespace ShapeQuery {

// The dimensions of a collider under a world scale.
ShapeDims DimsOf(const Collider& collider, const Vector3& lossyScale);

// A ray o + t·d (d of unit length) against the shape. False when it misses within maxT, or when o lies
// inside the shape. On a hit: t, and the outward normal at the hit.
bool Ray(const ShapeDims& s, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& normal);

// A sphere of radius r swept from o along d. False when it touches nothing within maxT (or overlaps
// the shape at o already). On a hit: t of the sphere's centre, the contact point on the shape and the
// normal there.
bool SphereSweep(const ShapeDims& s, const Vector3& o, const Vector3& d, float r, float maxT, float& t,
                 Vector3& point, Vector3& normal);

// Distance from p to the shape's surface; 0 when p is inside.
float Distance(const ShapeDims& s, const Vector3& p);

}  // namespace ShapeQuery
}  // namespace tf
