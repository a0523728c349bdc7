// Small value types shared by the physics API: ids of the world's records, poses, force modes,
// trigger handling in queries, hits.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace tf {

class Collider;
class Rigidbody;
class Transform;

// A record of the physics world: a slot and the generation it had when the record was made, so an id
// kept after its record went away never reaches a newer one in the same slot (as Ref<T> does for
// objects). The default id is empty.
template <class Tag>
struct PhysicsId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no record
    explicit operator bool() const { return generation != 0; }
    bool operator==(const PhysicsId&) const = default;
};
using ColliderId = PhysicsId<struct ColliderTag>;
using BodyId = PhysicsId<struct BodyTag>;
using JointId = PhysicsId<struct JointTag>;

struct PhysicsPose {
    Vector3 position{0};
    Quaternion rotation;
};

enum class ColliderShape { Box, Sphere, Capsule };
enum class JointKind { Hinge, ConeTwist, SixDof };

enum class ForceMode {
    Force = 0,           // newtons, spread over the coming fixed step (mass matters)
    Acceleration = 5,    // metres per second squared over the coming step (mass ignored)
    Impulse = 1,         // newton-seconds, at once (mass matters)
    VelocityChange = 2,  // metres per second, at once (mass ignored)
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  // Physics::queriesHitTriggers() decides (off unless switched on)
    Ignore = 1,
    Collide = 2,
};

struct RaycastHit {
    Vector3 point{0};   // where the ray (or the swept sphere) touches the collider's surface
    Vector3 normal{0};  // the surface normal there, facing the caster
    float distance = 0;  // along the cast direction from its origin
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;  // the body the collider belongs to, if any
    Transform* transform() const;  // the collider's transform
};

}  // namespace tf
