// PhysicsWorld: the engine service that owns the simulation (Bullet, kept out of this header).
// Created on first use of any physics component or query; steps once per fixed step of the frame loop,
// after FixedUpdate:
//   1. moved transforms of static colliders, kinematic bodies and triggers (and teleported dynamic
//      bodies) are pushed to the simulation, pending MovePosition / MoveRotation applied;
//   2. the world steps by Time::fixedDeltaTime (gravity (0, -9.81, 0) unless changed);
//   3. dynamic bodies write their poses back to their transforms, parents before children;
//   4. trigger contacts that started call OnTriggerEnter, those that ended OnTriggerExit, on every
//      behaviour of both objects (and of the body's object when the collider sits on a child of it),
//      in a fixed order. As usual for collision messages, disabled behaviours receive them too.
//      A contact ends without a call when either collider leaves the world (disabled, deactivated or
//      destroyed); if it comes back still touching, that is a new contact.
// Headless runs are deterministic: the same scene and inputs give the same poses, bit for bit.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <vector>

namespace tf {

class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld final : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's world, made at engine start; null when no engine runs.
    static PhysicsWorld* Instance();
    // The running engine's world if it exists already (never creates one).
    static PhysicsWorld* Existing();

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // One step of the simulation with its trigger calls (the frame loop calls it every fixed step).
    void Step(float seconds);
    void SyncTransforms();
    int stepCount() const { return stepCount_; }

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask,
                                      QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                                         QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    std::optional<RaycastHit> RaycastOne(const Collider& collider, const Ray& ray, float maxDistance);

    // Counts, for tests and debug views.
    int colliderCount() const;
    int bodyCount() const;
    int jointCount() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class HingeJoint;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Changed(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Changed(Rigidbody& b);
    void Add(Joint& j);
    void Remove(Joint& j);
    void Changed(Joint& j, bool keepRestPose);

    // What the components ask of their Bullet side.
    Rigidbody* AttachedBody(const Collider& c);
    Vector3 BodyVelocity(const Rigidbody& b, bool angular);
    void SetBodyVelocity(Rigidbody& b, const Vector3& v, bool angular);
    void BodyPose(const Rigidbody& b, Vector3* position, Quaternion* rotation, Vector3* centerOfMass);
    void TeleportBody(Rigidbody& b);
    void MoveBody(Rigidbody& b, const Vector3* position, const Quaternion* rotation);
    void ApplyForce(Rigidbody& b, const Vector3& force, const Vector3* atPoint, ForceMode mode);
    void ApplyTorque(Rigidbody& b, const Vector3& torque, ForceMode mode);
    bool BodySleeping(const Rigidbody& b);
    void SetBodySleeping(Rigidbody& b, bool sleep);
    bool JointConnected(const Joint& j) const;
    float HingeAngle(const Joint& j) const;

    std::unique_ptr<Impl> impl_;
    EngineLoop* loop_ = nullptr;
    EventToken stepToken_ = 0;
    bool queriesHitTriggers_ = false;
    int stepCount_ = 0;
};

}  // namespace tf
