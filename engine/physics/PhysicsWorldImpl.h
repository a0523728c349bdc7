// The inside of PhysicsWorld, shared by its source files: PhysicsWorld.cpp (records, building bodies,
// poses, stepping), PhysicsWorldJoints.cpp (constraints and drives), PhysicsWorldQueries.cpp (casts and
// overlaps) and PhysicsWorldContacts.cpp (trigger contacts). Not for use outside engine/physics.
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tf {

// What a Bullet object stands for (its user index).
enum PhysicsObjectKind : int { kStaticSolid = 1, kTrigger = 2, kBody = 3 };

inline btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 Tf(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion Tf(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                      static_cast<float>(q.z()));
}
inline btTransform Bt(const PhysicsPose& p) { return btTransform(Bt(p.rotation), Bt(p.position)); }
inline PhysicsPose PoseOf(const btTransform& x) { return {Tf(x.getOrigin()), Tf(x.getRotation())}; }

// Records live in slots that keep their address (Bullet objects point back at them); an id names a
// slot and the generation it had.
template <class Rec, class Id>
struct SlotTable {
    std::vector<std::unique_ptr<Rec>> slots;
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> free;
    int live = 0;

    Rec* Get(Id id) const {
        if (!id || id.slot >= slots.size() || generations[id.slot] != id.generation) return nullptr;
        return slots[id.slot].get();
    }
    Rec& Add(Id& id) {
        std::uint32_t slot;
        if (!free.empty()) {
            slot = free.back();
            free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
            generations.push_back(0);
        }
        if (++generations[slot] == 0) generations[slot] = 1;
        id = Id{slot, generations[slot]};
        slots[slot] = std::make_unique<Rec>();
        slots[slot]->id = id;
        ++live;
        return *slots[slot];
    }
    void Remove(Id id) {
        slots[id.slot].reset();
        if (++generations[id.slot] == 0) generations[id.slot] = 1;
        free.push_back(id.slot);
        --live;
    }
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& s : slots)
            if (s) f(*s);
    }
};

struct BodyRec;

struct ColliderRec {
    ColliderId id;
    std::uint64_t serial = 0;  // order of creation: the order of reports and ties
    ColliderDesc desc;
    BodyRec* body = nullptr;  // as built
    bool trigger = false;     // as built
    int layer = 0;            // as built
    bool dirty = true;        // attachment and shape to be built again
    ShapeDims dims{ColliderShape::Box};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static solids and every trigger stand alone
    bool objectInWorld = false;
    int group = 0;
    btTransform local = btTransform::getIdentity();  // solid on a body: in the body's centre-of-mass frame
    Vector3 pivotPos{0};                              // solid on a body: in the body's pivot frame
    Quaternion pivotRot;
};

struct BodyRec {
    BodyId id;
    std::uint64_t serial = 0;
    BodyDesc desc;
    PhysicsPose pivot;  // as pushed, or as the last step left it
    Vector3 startVelocity{0}, startAngularVelocity{0};  // given to the body when first built
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRec*> solids;  // creation order; the compound's child order
    Vector3 com{0};                    // centre of mass in the pivot frame
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    std::uint32_t layerBits = 0;  // the layers of its solids, as built (none: it meets nothing)
    bool built = false;
    std::optional<Vector3> movePos;
    std::optional<Quaternion> moveRot;
    bool moved = false;

    btTransform PivotToBody(const PhysicsPose& pivot) const {
        return btTransform(Bt(pivot.rotation), Bt(pivot.position + pivot.rotation * com));
    }
    PhysicsPose BodyToPivot(const btTransform& x) const {
        PhysicsPose p = PoseOf(x);
        p.position -= p.rotation * com;
        return p;
    }
};

// The body's pivot as the simulation has it now (before it is built: as pushed).
inline PhysicsPose PivotNow(const BodyRec& b) {
    return b.body ? b.BodyToPivot(b.body->getWorldTransform()) : b.pivot;
}

struct JointRec {
    JointId id;
    JointDesc desc;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool pending = true;
    bool haveRest = false;
    btTransform restB = btTransform::getIdentity();  // the joint frame in b's pivot frame, or in the world
};

// A trigger contact: the two colliders, the one made first first.
struct TouchPair {
    std::uint64_t serialA = 0, serialB = 0;
    ColliderId a, b;
    bool operator<(const TouchPair& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool operator==(const TouchPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
};

// Bullet's pair cache, visiting pairs in the order of their proxies (so results do not hang on hash
// order) from a sorted index it keeps, where the stock cache builds a new one on every step.
class SortedPairCache final : public btHashedOverlappingPairCache {
public:
    void processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher,
                                    const btDispatcherInfo& info) override;
    using btHashedOverlappingPairCache::processAllOverlappingPairs;

private:
    struct Entry {
        int uid0, uid1, index;
    };
    std::vector<Entry> order_;
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> dropped_;
};

// Which proxies become pairs: their kinds' groups, their layers (the layer collision masks), never two
// parts of one body (a trigger riding a body and the body, or two such triggers), and never two bodies
// of one non-zero BodyDesc::selfCollisionGroup (a ragdoll's own parts).
struct SelfCollisionFilter final : btOverlapFilterCallback {
    std::array<std::uint32_t, 32> layerMasks;
    SelfCollisionFilter() { layerMasks.fill(~std::uint32_t{0}); }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's world, whose sweep of the bounding boxes (every step, and before a query after one) skips
// what only moves when it is placed: triggers and kinematic bodies get theirs where they are set
// (SetColliderPose, SetBodyPose, the moves), so the sweep covers the dynamic bodies alone.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

struct PhysicsWorld::Impl {
    SelfCollisionFilter selfFilter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    SortedPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Vector3 gravity{0, -9.81f, 0};
    SlotTable<ColliderRec, ColliderId> colliders;
    SlotTable<BodyRec, BodyId> bodies;
    SlotTable<JointRec, JointId> joints;
    std::uint64_t nextSerial = 1;
    bool dirty = false;
    bool aabbsStale = false;
    float dampingDt = 0.02f;

    // Kept between steps so that a steady step allocates nothing.
    std::vector<BodyRec*> awake;
    std::vector<BodyMotion> moved;
    std::vector<TouchPair> touching;  // trigger contacts after the last step, in order
    std::vector<TouchPair> now, ended, started;
    std::vector<TriggerEvent> events;
    std::vector<ColliderId> removedPartners;
    std::vector<std::pair<const btDbvtNode*, float>> walk;  // the broadphase walk's stack
    std::vector<std::pair<std::uint64_t, RayHit>> hits;
    std::vector<std::pair<std::uint64_t, ColliderId>> overlaps;

    Impl();
    ~Impl();

    // PhysicsWorld.cpp
    void PullOut(BodyRec& b);
    void WakeTouching(const btCollisionObject* o);
    void WakeInside(const btVector3& lo, const btVector3& hi);
    void RemoveObject(ColliderRec& r);
    void Detach(ColliderRec& r);
    void Resolve(ColliderRec& r);
    void ApplyBodySettings(BodyRec& b);
    void BuildBody(BodyRec& b);
    void Flush();
    void PrepareQuery();
    void ApplyMoves();

    // PhysicsWorldJoints.cpp
    void Disconnect(JointRec& j);
    void TryConnect(JointRec& j);
    void ApplyDrive(JointRec& j);

    // PhysicsWorldContacts.cpp
    ColliderRec* ColliderOf(const btCollisionObject* o, int child) const;
    void CollectTriggers();
    void EndContactsOf(const ColliderRec& r);

    // PhysicsWorldQueries.cpp
    template <class F>
    void ForEachColliderOf(const btCollisionObject* o, F&& f) const;
    template <class F>
    void AlongSegment(const Vector3& o, const Vector3& d, float length, float grow, const float& reach, F&& visit);
};

}  // namespace tf
