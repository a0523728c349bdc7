// PhysicsWorld: the simulation as a server keyed by ids (Bullet, kept out of this header). It knows
// nothing of objects or transforms: whoever owns a record pushes its state (shape, pose, settings) and
// reads back what the step did. PhysicsModule does that for the scene's components; tools and
// benchmarks may drive a world of their own directly:
//   PhysicsWorld world;
//   BodyId ball = world.CreateBody(BodyDesc{}, {Vector3(0, 5, 0)});
//   world.CreateCollider({ShapeDims{ColliderShape::Sphere, {}, 0.5f}, {Vector3(0, 5, 0)}, false, ball});
//   world.Step(0.02f);
//   for (const BodyMotion& m : world.movedBodies()) ...;   // the poses the step wrote
// One step:
//   1. pending MovePosition / MoveRotation are applied;
//   2. the world steps (gravity (0, -9.81, 0) unless changed);
//   3. movedBodies() lists the awake and travelling bodies with their new pivot poses;
//   4. triggerEvents() lists the trigger contacts that ended, then those that began, each pair once,
//      in the order the colliders were made. A destroyed collider ends its contacts at once: the ids
//      of its partners are in removedPartners() until the next call that changes the world.
// Every list the world hands out is transient (valid until the next step or change) and kept between
// steps, so a steady step allocates nothing. Runs are deterministic: the same calls give the same
// poses, bit for bit.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeQuery.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace tf {

// A collider: its shape in world units, the world pose of the shape's centre, and the body it moves
// with (none: static). A trigger takes no contact and only reports touches. Two colliders are tested
// against each other only when their layers meet (SetLayerCollisions) and they are not parts of one body.
struct ColliderDesc {
    ShapeDims dims{ColliderShape::Box};
    PhysicsPose pose;
    bool isTrigger = false;
    BodyId body;
    int layer = 0;  // 0..31
};

struct BodyDesc {
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    float sleepThreshold = 0.005f;  // kinetic energy per kilogram under which the body may fall asleep
    int selfCollisionGroup = 0;     // bodies sharing a non-zero group never collide (a ragdoll's parts)
};

// A spring-damper that turns a joint toward a target rotation (six-dof joints with free angular axes).
struct JointDrive {
    float stiffness = 0;  // 0: no drive
    float damping = 0;
    Quaternion target;  // of the joint frame, relative to the rest pose
};

// A joint holds body `a` to body `b` (none: the world) at `anchor`, with its frame's x axis along
// `axis` and y along `secondaryAxis` (both in a's pivot frame). Limits are measured from the rest pose:
// the pose the bodies had when the joint first connected.
struct JointDesc {
    JointKind kind = JointKind::Hinge;
    BodyId a, b;
    Vector3 anchor{0};
    Vector3 axis{1, 0, 0};
    Vector3 secondaryAxis{0, 1, 0};
    bool enableCollision = false;
    bool useLimits = false;  // hinge
    float limitMin = -90.f, limitMax = 90.f;
    float swingLimitY = 45.f, swingLimitZ = 45.f, twistLimit = 20.f;  // cone twist
    Vector3 linearLower{0}, linearUpper{0}, angularLower{0}, angularUpper{0};  // six dof
    JointDrive drive;
    int solverIterations = 0;  // rounds of the solver for this joint; 0: the world's (10)
};

struct RayHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    ColliderId collider;
};

struct BodyMotion {
    BodyId body;
    PhysicsPose pivot;
};

struct TriggerEvent {
    ColliderId a, b;  // a was made before b
    bool began;       // false: ended
};

// What the world needs to know about colliders that it does not keep: their layers (objects change
// them freely, so queries ask). Without a source every collider is on layer 0.
class ColliderLayers {
public:
    virtual ~ColliderLayers() = default;
    virtual int LayerOf(ColliderId id) const = 0;
};

// A query's filter: layers in the mask, and triggers or not.
struct QueryFilter {
    int layerMask = ~0;
    bool triggers = false;
};

class PhysicsWorld final {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    void SetLayerSource(const ColliderLayers* layers) { layers_ = layers; }
    // Which layers meet (bit b of masks[a]: layer a meets layer b; kept symmetric by the caller): pairs
    // that do not meet never reach the narrowphase, touch nothing and report nothing. Queries keep
    // their own masks. Every layer meets every layer until this is called.
    void SetLayerCollisions(const std::array<std::uint32_t, 32>& masks);

    // ---- colliders ----
    ColliderId CreateCollider(const ColliderDesc& desc);
    // Ends the collider's trigger contacts (their partners are in removedPartners()).
    void DestroyCollider(ColliderId id);
    // Shape, trigger flag or body changed: the collider is built again.
    void SetCollider(ColliderId id, const ColliderDesc& desc);
    // Moved (or rescaled): cheaper than SetCollider when only the pose or size changed.
    void SetColliderPose(ColliderId id, const PhysicsPose& pose, const ShapeDims& dims);
    bool Contains(ColliderId id) const;
    BodyId BodyOf(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    std::span<const ColliderId> removedPartners() const;

    // ---- bodies ----
    BodyId CreateBody(const BodyDesc& desc, const PhysicsPose& pivot, const Vector3& velocity = Vector3(0),
                      const Vector3& angularVelocity = Vector3(0));
    // Its colliders become static (their owner attaches them elsewhere) and its joints let go.
    void DestroyBody(BodyId id);
    void SetBody(BodyId id, const BodyDesc& desc);
    bool Contains(BodyId id) const;
    // Teleports the body (its pivot: the owner's position and rotation); a kinematic body gets no speed.
    void SetBodyPose(BodyId id, const PhysicsPose& pivot);
    PhysicsPose BodyPose(BodyId id);
    Vector3 BodyCenterOfMass(BodyId id);
    void BodyPoses(std::span<const BodyId> ids, std::span<PhysicsPose> out);
    Vector3 Velocity(BodyId id);
    Vector3 AngularVelocity(BodyId id);
    void SetVelocity(BodyId id, const Vector3& v);
    void SetAngularVelocity(BodyId id, const Vector3& w);  // radians per second
    // Reaches the pose at the next step: a kinematic body travels there, a dynamic one is placed there.
    void MoveBody(BodyId id, const std::optional<Vector3>& position, const std::optional<Quaternion>& rotation);
    void AddForce(BodyId id, const Vector3& force, ForceMode mode);
    void AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& point, ForceMode mode);
    void AddTorque(BodyId id, const Vector3& torque, ForceMode mode);
    bool IsSleeping(BodyId id);
    void WakeUp(BodyId id);
    void Sleep(BodyId id);
    bool IsKinematic(BodyId id) const;

    // ---- joints ----
    // A joint connects once both bodies are in the world (and again when they come back).
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId id);
    // Frame or bodies changed; with keepRestPose the old rest pose stays (limits changed only).
    void SetJoint(JointId id, const JointDesc& desc, bool keepRestPose);
    // Changes the drive in place and wakes the bodies.
    void SetJointDrive(JointId id, const JointDrive& drive);
    bool IsConnected(JointId id);
    float HingeAngle(JointId id);  // degrees

    // ---- stepping ----
    // Builds what changed since the last call (steps and queries do it themselves).
    void Flush();
    void Step(float seconds);
    int stepCount() const { return stepCount_; }
    std::span<const BodyMotion> movedBodies() const;
    std::span<const TriggerEvent> triggerEvents() const;

    // ---- queries (see the facade in Physics.h for their rules) ----
    std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter);
    // Every hit, nearest first: writes as many as `out` holds and returns how many there were.
    int RaycastAll(const Ray& ray, float maxDistance, const QueryFilter& filter, std::span<RayHit> out);
    std::optional<RayHit> SphereCast(const Ray& ray, float radius, float maxDistance, const QueryFilter& filter);
    // Colliders touching or inside the sphere, in the order they were made: writes as many as `out`
    // holds and returns how many there were.
    int OverlapSphere(const Vector3& position, float radius, const QueryFilter& filter, std::span<ColliderId> out);

    // Counts, for tests and debug views.
    int colliderCount() const;
    int bodyCount() const;
    int jointCount() const;  // connected ones

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    const ColliderLayers* layers_ = nullptr;
    int stepCount_ = 0;
};

}  // namespace tf
