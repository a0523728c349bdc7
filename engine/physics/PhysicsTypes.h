// Small value types shared by the physics API: force modes, trigger handling in queries, hits.
#pragma once

#include "engine/core/Math.h"

namespace tf {

class Collider;
class Rigidbody;
class Transform;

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
