// Rigidbody: makes its object (and the colliders on it and its children that have no nearer body) move
// under physics. A dynamic body is moved by gravity, forces and contacts and writes its pose back to its
// transform after every fixed step. A kinematic body is moved only by its owner and is never pushed:
// moving its transform places it (what it lands in is pushed out, but given no speed); MovePosition /
// MoveRotation make it travel, so it shoves what is in its way. Switching isKinematic or useGravity at
// run time takes effect at once. The body's centre of mass is the volume-weighted centre of its solid
// colliders. Angular velocities are in radians per second, as rates are.
// The body holds the id of its record in the PhysicsModule's world and pushes its settings there;
// poses, velocities, forces and sleep are read from and sent to that record.
// Physics steps at 50 Hz under 60 Hz frames, so a frame sees 0 or 1 steps: with interpolation set to
// Interpolate, a dynamic body's transform shows its pose between the last two steps (one step behind,
// smooth) from after Update until the next step; position() and rotation() stay the stepped pose.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

#include <optional>

namespace tf {

class PhysicsModule;

enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // kilograms; values at or below zero become a tiny positive mass
    // Linear and angular drag: the velocity loses drag × velocity per second.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // A body whose kinetic energy per kilogram stays below this for 2 s falls asleep until something
    // touches or pushes it; 0 keeps it always awake.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // The body's pose in the world (its transform's position and rotation once the step has written
    // them back). Setting them teleports the body and its transform now.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 worldCenterOfMass() const;

    // Moves the body to the pose at the next fixed step. A kinematic body travels there (and pushes
    // what is in the way); a dynamic one is placed there keeping its velocity.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position`: along the line from the explosion point lowered by upwardsModifier
    // to the body's centre of mass, scaled by 1 - distance / radius (distance measured from the real
    // point), nothing at or beyond the radius. A radius of 0 pushes with the full force at any distance.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    // The world's record while the body is in it (empty otherwise).
    BodyId physicsId() const { return id_; }

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    template <class V>
    void Fields(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("isKinematic", isKinematic_);
        v("sleepThreshold", sleepThreshold_);
        v("interpolation", interpolation_);
    }
    void Visit(FieldVisitor& visitor) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsModule;
    void Changed();
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float sleepThreshold_ = 0.005f;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    // Kept while the body is out of the world, given to it when it enters.
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
    BodyId id_;
};

}  // namespace tf
