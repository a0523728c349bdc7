// PhysicsModule: the scene's side of the physics world. It owns the PhysicsWorld of an engine run and
// the table from the world's ids to the components that made them. Components hold their id and push
// their state here; the module never walks the scene. Made with every engine run
// (TF_ENGINE_MODULE); a component that finds no module does nothing.
// Its places in the frame:
//   fixed step (after FixedUpdate): moved transforms are pushed (static colliders, kinematic bodies,
//     triggers, teleported dynamic bodies), the world steps, dynamic bodies write their poses back to
//     their transforms (parents before children), then the step's trigger contacts call
//     OnTriggerExit (ended) and OnTriggerEnter (began) on every behaviour of both objects (and of the
//     body's object when the collider sits on a child of it), in a fixed order. As usual for collision
//     messages, disabled behaviours receive them too;
//   after Update: bodies with interpolation on show their pose between the last two steps;
//   before each step and query: colliders whose object changed layer are built again, and the layer
//     collision masks (LayerMask, from the content's TagsAndLayers) reach the world;
//   any time a collider leaves the world (disabled, deactivated, destroyed): each collider it was
//     touching gets OnTriggerExit at once. If it comes back still touching, that is a new contact.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tf {

class Collider;
class Rigidbody;
class Joint;
class Transform;
class Behaviour;

class PhysicsModule final : public EngineService, private ColliderLayers {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    // The running engine's module, or null (never creates one).
    static PhysicsModule* Current();

    PhysicsWorld& world() { return world_; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // One fixed step with its write-back and trigger calls (the loop calls it every fixed step).
    void Step(float seconds);
    // Pushes moved transforms and builds what changed (before queries and body reads). A query passes
    // its layer mask: colliders of other layers may wait for the next full sync (the step's).
    void Sync(int layerMask = ~0);
    // Pushes only `rb`'s own moved transform (before its reads and writes): the rest, its triggers
    // included, waits for the next full sync (the step's, or a query's).
    void SyncBody(const Rigidbody& rb);
    // Shows interpolating bodies between their last two poses (the loop calls it after Update).
    void Interpolate();

    // The component behind an id (null once it left).
    Collider* ColliderOf(ColliderId id) const;
    Rigidbody* BodyOf(BodyId id) const;

    // What the components call.
    void Add(Collider& c);
    void Remove(Collider& c, bool endContacts);
    void Changed(Collider& c);  // shape, centre or trigger flag
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Changed(Rigidbody& rb);  // settings
    void Add(Joint& j);
    void Remove(Joint& j);
    void Changed(Joint& j, bool keepRestPose);
    void DriveChanged(Joint& j);

    // Buffers the NonAlloc queries convert through (kept, so a steady query allocates nothing).
    std::vector<RayHit> hitScratch;
    std::vector<ColliderId> idScratch;

private:
    struct ColliderEntry {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        ColliderId id;
        BodyId body;
        bool trigger = false;
        int layer = 0;  // as pushed
        std::uint64_t version = 0;
    };
    struct BodyEntry {
        Rigidbody* rb = nullptr;
        Transform* transform = nullptr;
        BodyId id;
        std::uint64_t version = 0;
        int writtenStep = -1;
        int shown = 0;  // the Interpolate call that last placed it
        PhysicsPose previous, current;  // interpolation: the last two steps' poses
        bool moving = false;
    };
    struct JointEntry {
        Joint* joint = nullptr;
        JointId id;
        bool pushed = false;         // the world has a desc from the current bodies
        bool fieldsChanged = false;  // since the last push
        bool keepRest = true;
        BodyId a, b;  // as last pushed
        bool reported = false;
    };
    struct Call {
        Ref<Collider> self, other;
        bool enter;
    };

    int LayerOf(ColliderId id) const override;
    ColliderDesc DescOf(Collider& c) const;
    BodyId FindBody(const Collider& c) const;
    void Reattach(Transform* under, BodyId was);
    void ResolveJoints();
    void PushBody(BodyEntry& e);  // a body whose transform was set: placed there, not interpolated
    void PushCollider(ColliderEntry& e);
    void ResolveJoint(JointEntry& e);
    void WriteBack();
    void Deliver();
    bool EnterPending(const Collider& leaving, const Collider& partner) const;
    // Trigger calls to the behaviours of `self`'s object (and its body's object).
    void DeliverTo(Collider& self, Collider& other, bool enter, std::vector<Ref<Behaviour>>& scratch);

    PhysicsWorld world_;
    EngineLoop* loop_ = nullptr;
    EventToken stepToken_ = 0, interpolateToken_ = 0;
    bool queriesHitTriggers_ = false;
    std::vector<ColliderEntry> colliders_;  // by the id's slot
    std::vector<BodyEntry> bodies_;
    std::vector<JointEntry> joints_;
    bool jointsPending_ = false;
    std::uint64_t seenGlobalVersion_ = ~std::uint64_t{0};
    std::uint64_t seenLayerVersion_ = 0;
    std::uint64_t seenLayerChanges_ = ~std::uint64_t{0};
    // The colliders' slots by layer, so that a query's sync walks only the layers it looks at.
    std::array<std::vector<std::uint32_t>, 32> byLayer_;
    std::uint32_t layersInUse_ = 0;
    bool byLayerStale_ = true;
    int steps_ = 0;
    int interpolations_ = 0;
    // Kept between steps so that a steady step allocates nothing.
    std::vector<std::pair<int, std::size_t>> writeOrder_;
    std::vector<Call> calls_;
    int delivering_ = -1;  // the call going out, or -1
    bool secondHalf_ = false;
    std::vector<Ref<Behaviour>> behaviours_;
};

}  // namespace tf
