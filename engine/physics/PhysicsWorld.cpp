// PhysicsWorld: records, building bodies from their colliders, poses and the step.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

// Collision groups: which kinds meet. Static things never meet static things, kinematic bodies never
// meet static or kinematic solids, and a trigger without a body meets only things that have one.
enum Group : int { kGDynamic = 1, kGStatic = 2, kGKinematic = 4, kGBodyTrigger = 8, kGStaticTrigger = 16 };
// The table is symmetric, as the filter tests group against mask in both directions: a pair named
// on one side only would never meet. An unknown group gets 0 and meets nothing.
int MaskOf(int group) {
    switch (group) {
        case kGDynamic: return kGDynamic | kGStatic | kGKinematic | kGBodyTrigger | kGStaticTrigger;
        case kGStatic: return kGDynamic | kGBodyTrigger;
        case kGKinematic: return kGDynamic | kGBodyTrigger | kGStaticTrigger;
        case kGBodyTrigger: return kGDynamic | kGStatic | kGKinematic | kGBodyTrigger | kGStaticTrigger;
        case kGStaticTrigger: return kGDynamic | kGKinematic | kGBodyTrigger;
    }
    return 0;
}

// Takes the absolute value because q and -q are the same rotation. For a unit quaternion the limit
// lets through about 0.16 degrees.
bool IsIdentity(const Quaternion& q) { return std::fabs(q.w) > 1.f - 1e-6f; }
// Squared length under 1e-12 means origins less than 1e-6 apart. The callers use it to leave a
// sleeping body or a resting contact alone when nothing really moved.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12 &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < 1e-9;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d) {
    constexpr float kMin = 1e-4f;
    switch (d.kind) {
        case ColliderShape::Box: {
            // Extents are half sizes, raised to at least 1e-4 so that a flat or zero-scaled box
            // keeps some thickness. With a smallest half extent of 0.01 the margin becomes 0.005,
            // and from 0.08 up it stays at 0.04.
            btVector3 h(std::max(d.half.x, kMin), std::max(d.half.y, kMin), std::max(d.half.z, kMin));
            auto box = std::make_unique<btBoxShape>(h);
            // The margin lives inside the box; keep it small on thin boxes.
            box->setMargin(std::min<btScalar>(0.04f, 0.5f * std::min({h.x(), h.y(), h.z()})));
            return box;
        }
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, kMin));
        case ColliderShape::Capsule: {
            // Bullet's capsule height is the distance between the two end sphere centres, not the
            // full length. A radius of 0.5 with a halfHeight of 0.5 gives h = 1 and a capsule 2
            // long.
            float r = std::max(d.radius, kMin), h = 2 * d.halfHeight;
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Per-step damping from a drag value: v' = v / (1 + drag·dt), as Bullet's (1 - d)^dt.
btScalar DampingOf(float drag, float dt) {
    // With drag 1 and dt 0.02, perStep is 1/1.02 = 0.9804 and the result about 0.63; Bullet's
    // 0.37^0.02 gives 0.9804 back. The value fits only this step length, so it has to be worked
    // out again when dt changes.
    if (drag <= 0 || dt <= 0) return 0;
    double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}


}  // namespace

namespace {
// The layers a Bullet object stands for, and the body it is part of (null: none).
std::uint32_t LayersOf(const btCollisionObject* o, const BodyRec*& body) {
    switch (o->getUserIndex()) {
        case kStaticSolid:
        case kTrigger: {
            const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
            body = r->body;
            return 1u << (r->layer & 31);
        }
        case kBody: {
            const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            body = b;
            return b->layerBits;
        }
    }
    // An object of no known kind belongs to no body and stands for all layers.
    body = nullptr;
    return ~std::uint32_t{0};
}
}  // namespace

// Runs when Bullet considers a new overlapping pair, from the cheapest test to the dearest. Its
// answer lasts as long as the pair does, so a change of masks or layers takes effect only when the
// objects enter the broadphase again.
bool SelfCollisionFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (!oa || !ob) return true;
    const BodyRec* ba = nullptr;
    const BodyRec* bb = nullptr;
    std::uint32_t la = LayersOf(oa, ba);
    const std::uint32_t lb = LayersOf(ob, bb);
    // Keeps a body from meeting the triggers attached to it, and those triggers from meeting each
    // other.
    if (ba && ba == bb) return false;
    bool meet = false;
    // A body carries the bits of all its solids, so one layer that meets any layer of the other
    // side lets the whole pair through. Only the mask rows of the first object are read, so the
    // table must be symmetric for the answer not to depend on the pair's order.
    for (; la && !meet; la &= la - 1) meet = (layerMasks[static_cast<std::size_t>(__builtin_ctz(la))] & lb) != 0;
    if (!meet) return false;
    if (oa->getUserIndex() != kBody || ob->getUserIndex() != kBody) return true;
    const int ga = ba->desc.selfCollisionGroup;
    // Group 0 means no group. Two bodies in group 3 pass through each other; 3 and 4, or 0 and 0,
    // collide.
    return ga == 0 || ga != bb->desc.selfCollisionGroup;
}

// Refreshes only awake dynamic bodies. Static, kinematic and trigger objects keep their boxes
// until something moves them, so the code that does must call updateSingleAabb itself.
void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (o->getUserIndex() == kBody && !o->isStaticOrKinematicObject() && o->isActive()) updateSingleAabb(o);
    }
}

PhysicsWorld::Impl::Impl() {
    pairCache.setOverlapFilterCallback(&selfFilter);
    world.setGravity(Bt(gravity));
    world.setForceUpdateAllAabbs(false);
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Stop iterating once the impulses have settled: resting piles converge in a few rounds.
    world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-5f;
}

// Bullet's world holds plain pointers to constraints, bodies and objects. Joints leave first, as
// they refer to bodies, and then everything else is taken out before the records free it.
PhysicsWorld::Impl::~Impl() {
    joints.ForEach([&](JointRec& j) { Disconnect(j); });
    bodies.ForEach([&](BodyRec& b) { PullOut(b); });
    colliders.ForEach([&](ColliderRec& c) {
        if (c.objectInWorld) world.removeCollisionObject(c.object.get());
    });
}

// ---- building -----------------------------------------------------------------------------------------

void PhysicsWorld::Impl::PullOut(BodyRec& b) {
    if (b.inWorld) {
        // Must come before the removal, which drops the contact manifolds this search goes
        // through.
        WakeTouching(b.body.get());
        world.removeRigidBody(b.body.get());
    }
    b.inWorld = false;
}

// Bodies asleep on something that moves or goes away must notice (static things wake nothing).
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* o) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other =
            m->getBody0() == o ? m->getBody1() : m->getBody1() == o ? m->getBody0() : nullptr;
        // A manifold can exist while two objects are merely near, so only one with contact points
        // counts as touching.
        if (other && other->getUserIndex() == kBody && m->getNumContacts() > 0)
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// A coarse test on bounding boxes: a body near the region may wake without touching anything in
// it.
void PhysicsWorld::Impl::WakeInside(const btVector3& lo, const btVector3& hi) {
    struct Callback final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kBody) o->activate(true);
            return true;
        }
    } cb;
    broadphase.aabbTest(lo, hi, cb);
}

// Only triggers and solids without a body have an object of their own here. Whatever rests on it
// is woken while the contacts are still there.
void PhysicsWorld::Impl::RemoveObject(ColliderRec& r) {
    if (!r.objectInWorld) return;
    WakeTouching(r.object.get());
    world.removeCollisionObject(r.object.get());
    r.objectInWorld = false;
}

// Takes a solid out of its body (the body is built again without it).
void PhysicsWorld::Impl::Detach(ColliderRec& r) {
    if (!r.body || r.trigger) return;
    auto& s = r.body->solids;
    s.erase(std::remove(s.begin(), s.end(), &r), s.end());
    PullOut(*r.body);  // its compound still points at this shape until rebuilt
    r.body->dirty = true;
    dirty = true;
}

// Builds a collider again from its desc. The first two calls still need the old body and trigger
// flag, so they come before the fields are overwritten, and they take the old shape out of the
// simulation before it is replaced and freed.
void PhysicsWorld::Impl::Resolve(ColliderRec& r) {
    RemoveObject(r);
    Detach(r);
    // An id whose body is gone gives null, and the collider becomes a static solid unless it is a
    // trigger.
    r.body = bodies.Get(r.desc.body);
    r.trigger = r.desc.isTrigger;
    r.layer = r.desc.layer & 31;
    r.dims = r.desc.dims;
    r.shape = MakeShape(r.dims);
    if (r.trigger || !r.body) {
        if (!r.object) {
            r.object = std::make_unique<btCollisionObject>();
            // Bullet keeps this pointer, and the body's solids list holds another, so a record
            // must stay at its address for as long as it lives.
            r.object->setUserPointer(&r);
        }
        r.object->setCollisionShape(r.shape.get());
        r.object->setUserIndex(r.trigger ? kTrigger : kStaticSolid);
        if (r.trigger) {
            r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Bullet skips a pair when both sides are inactive. Keeping the trigger active lets it
            // go on seeing bodies that sleep inside it.
            r.object->forceActivationState(DISABLE_DEACTIVATION);
            r.group = r.body ? kGBodyTrigger : kGStaticTrigger;
        } else {
            r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            r.object->forceActivationState(ISLAND_SLEEPING);
            // The same value as the bodies get. Bullet multiplies the two by default, so a contact
            // ends up with 0.6 * 0.6 = 0.36.
            r.object->setFriction(0.6f);
            r.group = kGStatic;
        }
        r.object->setWorldTransform(Bt(r.desc.pose));
        world.addCollisionObject(r.object.get(), r.group, MaskOf(r.group));
        r.objectInWorld = true;
    } else {
        r.object.reset();
        // The solid is stored relative to the body's pivot: an unrotated body at (0, 1, 0) and a
        // collider at (0, 3, 0) give (0, 2, 0).
        const PhysicsPose pv = PivotNow(*r.body);
        const Quaternion inv = Quaternion::Inverse(pv.rotation);
        r.pivotPos = inv * (r.desc.pose.position - pv.position);
        r.pivotRot = inv * r.desc.pose.rotation;
        auto& s = r.body->solids;
        // Kept in order of creation, so the body is put together the same way whichever collider
        // was resolved last.
        s.insert(std::lower_bound(s.begin(), s.end(), &r, [](auto* a, auto* b) { return a->serial < b->serial; }),
                 &r);
        PullOut(*r.body);
        r.body->dirty = true;
    }
    r.dirty = false;
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
    const BodyDesc& d = b.desc;
    b.body->setDamping(DampingOf(d.drag, dampingDt), DampingOf(d.angularDrag, dampingDt));
    // The threshold is kinetic energy per unit of mass, and v²/2 = E gives the speed: 0.005
    // becomes 0.1. The same number serves the linear and the angular limit, and negative input
    // counts as 0.
    btScalar sleep = std::sqrt(2 * std::max(0.f, d.sleepThreshold));
    b.body->setSleepingThresholds(sleep, sleep);
    b.body->setGravity(d.useGravity && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
}

// Builds or rebuilds the Bullet body from its desc and solids. An existing btRigidBody is reused,
// so its velocities survive a rebuild unless it switches between kinematic and dynamic.
void PhysicsWorld::Impl::BuildBody(BodyRec& b) {
    // Constraint frames are relative to the centre of mass, which may shift below, so the joints
    // let go first. Flush connects the pending ones after all bodies are built.
    joints.ForEach([&](JointRec& j) {
        if (j.a == &b || j.b == &b) Disconnect(j);
    });
    // Taken before b.com changes, because the conversion from the Bullet transform to the pivot
    // needs the centre the body was built with.
    const PhysicsPose pv = PivotNow(b);
    PullOut(b);

    float volume = 0;
    Vector3 com{0}, centroid{0};
    b.layerBits = 0;
    for (ColliderRec* s : b.solids) {
        s->layer = s->desc.layer & 31;
        b.layerBits |= 1u << s->layer;
        const ShapeDims& d = s->desc.dims;
        if (!s->shape || !d.SameAs(s->dims)) s->shape = MakeShape(d);
        s->dims = d;
        float v = d.Volume();
        // Each solid weighs in by its volume, as if all had the same density: volume 1 at x = 0
        // and volume 3 at x = 4 put the centre at x = 3. With no volume at all the plain average
        // is used, and with no solids the pivot.
        com += s->pivotPos * v;
        volume += v;
        centroid += s->pivotPos;
    }
    if (volume > 0)
        com /= volume;
    else if (!b.solids.empty())
        com = centroid / static_cast<float>(b.solids.size());
    b.com = com;

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &b.empty;
    // One unrotated solid needs no compound, since its position is the centre of mass and its
    // local transform therefore the identity.
    if (b.solids.size() == 1 && IsIdentity(b.solids[0]->pivotRot)) {
        shape = b.solids[0]->shape.get();
        b.solids[0]->local = btTransform::getIdentity();
    } else if (!b.solids.empty()) {
        // The first argument turns on Bullet's tree over the child shapes, used here from 9 solids
        // up; the second reserves room for them.
        compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
        for (ColliderRec* s : b.solids) {
            // Bullet puts a body's origin at its centre of mass, so children are placed relative
            // to that and not to the pivot.
            s->local = btTransform(Bt(s->pivotRot), Bt(s->pivotPos - com));
            compound->addChildShape(s->local, s->shape.get());
        }
        shape = compound.get();
    }

    const bool kinematic = b.desc.isKinematic;
    // Mass 0 marks a body that forces do not move. A dynamic body is kept above zero so that it
    // does not turn into one by accident.
    const btScalar mass = kinematic ? 0 : std::max(b.desc.mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // Without solids there is no volume to work from: 2/5 m r² with r = 0.5 gives the factor
        // 0.1.
        if (shape == &b.empty)
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of half a metre
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    const bool first = !b.body;
    if (first) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        info.m_restitution = 0;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBody);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    // The old compound is freed only now, after the body has been pointed at its new shape.
    b.compound = std::move(compound);
    // Keeps Bullet from putting the world's gravity on the body when it is added, so that
    // ApplyBodySettings alone decides.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    // Uses the new centre of mass, so the pivot stays in place even when the solids, and with them
    // the centre, have changed.
    const btTransform pose = b.PivotToBody(pv);
    b.body->setCenterOfMassTransform(pose);
    // For a kinematic body Bullet keeps the old pose as the start of its travel; a (re)built body
    // has not travelled.
    b.body->setInterpolationWorldTransform(pose);
    if (first) {
        b.body->setLinearVelocity(Bt(b.startVelocity));
        b.body->setAngularVelocity(Bt(b.startAngularVelocity));
    } else if (b.built && b.kinematic != kinematic) {
        // A body let go by its animation starts at rest; a frozen one keeps no motion.
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    b.body->updateInertiaTensor();
    b.kinematic = kinematic;
    int group = kinematic ? kGKinematic : kGDynamic;
    world.addRigidBody(b.body.get(), group, MaskOf(group));
    b.inWorld = true;
    if (kinematic) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A rebuilt dynamic body is awake with a fresh sleep timer, so even a change of settings
        // wakes it.
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }
    ApplyBodySettings(b);
    b.built = true;
    b.dirty = false;
}

// The order matters. Resolving a collider marks its body dirty, the body is then built in the same
// call, and joints connect last because they need finished bodies. Changes made through the
// setters cost one rebuild however many there were.
void PhysicsWorld::Impl::Flush() {
    if (!dirty) return;
    dirty = false;
    colliders.ForEach([&](ColliderRec& c) {
        if (c.dirty) Resolve(c);
    });
    bodies.ForEach([&](BodyRec& b) {
        if (b.dirty) BuildBody(b);
    });
    joints.ForEach([&](JointRec& j) {
        if (j.pending) TryConnect(j);
    });
}

// ---- keeping the simulation in step -------------------------------------------------------------------

void PhysicsWorld::Impl::PrepareQuery() {
    Flush();
    // Bullet moves the bodies after it has computed their boxes, so after a step the boxes lag
    // behind the poses. They are brought up to date only if a query asks.
    if (aabbsStale) {
        world.updateAabbs();
        aabbsStale = false;
    }
}

// Carries out what MoveBody stored, once per step. A part that was not given keeps its current
// value, so a position alone leaves the rotation as it is.
void PhysicsWorld::Impl::ApplyMoves() {
    bodies.ForEach([&](BodyRec& b) {
        if (!b.movePos && !b.moveRot) return;
        if (b.inWorld) {
            PhysicsPose cur = b.BodyToPivot(b.body->getWorldTransform());
            PhysicsPose target{b.movePos.value_or(cur.position), b.moveRot.value_or(cur.rotation)};
            btTransform x = b.PivotToBody(target);
            if (b.kinematic) {
                b.body->setWorldTransform(x);  // the step turns the travel into velocity
            } else {
                // A dynamic body is set down at the target with its velocity unchanged.
                b.body->setCenterOfMassTransform(x);
                b.body->activate(true);
            }
            world.updateSingleAabb(b.body.get());
            // Puts the body on the step's list of reported poses; a kinematic body gets there in
            // no other way.
            b.moved = true;
        }
        // Dropped even if the body is not in the world, so an old target cannot take effect later.
        b.movePos.reset();
        b.moveRot.reset();
    });
}

// ---- the world ----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vector3& g) {
    Impl& m = *impl_;
    m.gravity = g;
    m.world.setGravity(Bt(g));
    m.bodies.ForEach([&](BodyRec& b) {
        // Bodies not yet built or waiting for a rebuild are passed over, since BuildBody applies
        // the settings with the new gravity.
        if (!b.body || b.dirty) return;
        m.ApplyBodySettings(b);
        if (b.inWorld && !b.kinematic) b.body->activate(true);
    });
}

void PhysicsWorld::SetLayerCollisions(const std::array<std::uint32_t, 32>& masks) {
    Impl& m = *impl_;
    // Equal masks stop here, because going on means rebuilding every collider and body and
    // connecting the joints again.
    if (masks == m.selfFilter.layerMasks) return;
    m.selfFilter.layerMasks = masks;
    // Pairs are made when proxies enter the broadphase: everything goes in again under the new masks.
    m.colliders.ForEach([&](ColliderRec& c) { c.dirty = true; });
    m.bodies.ForEach([&](BodyRec& b) { b.dirty = true; });
    m.dirty = true;
}

int PhysicsWorld::colliderCount() const { return impl_->colliders.live; }
int PhysicsWorld::bodyCount() const { return impl_->bodies.live; }
// Counts only joints that hold a constraint at the moment; those waiting for a body are left out.
int PhysicsWorld::jointCount() const {
    int n = 0;
    impl_->joints.ForEach([&](const JointRec& j) { n += j.constraint ? 1 : 0; });
    return n;
}

void PhysicsWorld::Flush() { impl_->Flush(); }

// Builds what changed, applies the stored moves, runs Bullet once and collects poses and trigger
// events. The spans handed out by movedBodies and triggerEvents show this step's results and must
// not be kept past the next one.
void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0)) return;
    Impl& m = *impl_;
    m.Flush();
    m.removedPartners.clear();
    // Damping is worked out for one step length, so a different one means setting it again on the
    // bodies in the world.
    if (seconds != m.dampingDt) {
        m.dampingDt = seconds;
        m.bodies.ForEach([&](BodyRec& b) {
            if (b.inWorld) m.ApplyBodySettings(b);
        });
    }
    m.ApplyMoves();
    // Listed before the simulation runs, so a body that falls asleep during this step still
    // reports its final pose.
    m.awake.clear();
    m.bodies.ForEach([&](BodyRec& b) {
        if (b.inWorld && ((!b.kinematic && b.body->isActive()) || b.moved)) m.awake.push_back(&b);
        b.moved = false;
    });
    // With 0 substeps Bullet takes a single step of exactly this length and carries no time over
    // to the next call.
    m.world.stepSimulation(seconds, 0, seconds);
    m.aabbsStale = true;
    m.moved.clear();
    for (BodyRec* b : m.awake) {
        b->pivot = b->BodyToPivot(b->body->getWorldTransform());
        m.moved.push_back({b->id, b->pivot});
    }
    ++stepCount_;
    m.CollectTriggers();
}

std::span<const BodyMotion> PhysicsWorld::movedBodies() const { return impl_->moved; }
std::span<const TriggerEvent> PhysicsWorld::triggerEvents() const { return impl_->events; }
std::span<const ColliderId> PhysicsWorld::removedPartners() const { return impl_->removedPartners; }

// ---- colliders ------------------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    Impl& m = *impl_;
    ColliderId id;
    ColliderRec& r = m.colliders.Add(id);
    // Grows with every collider and body, and gives the solids of a body their fixed order.
    r.serial = m.nextSerial++;
    r.desc = desc;
    r.dims = desc.dims;
    m.dirty = true;
    return id;
}

// The list of partners is emptied even when the id is unknown, so the caller never reads the one
// from an earlier call. The record goes last, as the three steps before it still work on it.
void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& m = *impl_;
    m.removedPartners.clear();
    ColliderRec* r = m.colliders.Get(id);
    if (!r) return;
    m.RemoveObject(*r);
    m.Detach(*r);
    m.EndContactsOf(*r);
    m.colliders.Remove(id);
}

void PhysicsWorld::SetCollider(ColliderId id, const ColliderDesc& desc) {
    Impl& m = *impl_;
    ColliderRec* r = m.colliders.Get(id);
    if (!r) return;
    r->desc = desc;
    r->dirty = true;
    m.dirty = true;
}

// The light path for moves: an object of its own is shifted in place, and a solid on a body costs
// a rebuild only if it moved relative to that body. The desc is updated first in every case, so a
// later rebuild uses the newest pose.
void PhysicsWorld::SetColliderPose(ColliderId id, const PhysicsPose& pose, const ShapeDims& dims) {
    Impl& m = *impl_;
    ColliderRec* rp = m.colliders.Get(id);
    if (!rp) return;
    ColliderRec& r = *rp;
    r.desc.pose = pose;
    r.desc.dims = dims;
    if (r.dirty) return;  // built from the desc soon
    if (r.objectInWorld) {
        btTransform x = Bt(pose);
        const bool reshaped = !dims.SameAs(r.dims);
        if (!reshaped && SamePose(x, r.object->getWorldTransform())) return;
        // Contacts still describe the old place here, so this has to run before the object moves.
        if (!r.trigger) m.WakeTouching(r.object.get());  // what rested on it where it was
        if (reshaped) {
            // Taken out and added again, so that pairs and cached contacts made for the old shape
            // do not outlive it.
            m.world.removeCollisionObject(r.object.get());
            r.dims = dims;
            r.shape = MakeShape(dims);
            r.object->setCollisionShape(r.shape.get());
            m.world.addCollisionObject(r.object.get(), r.group, MaskOf(r.group));
        }
        r.object->setWorldTransform(x);
        m.world.updateSingleAabb(r.object.get());
        if (!r.trigger) {
            const btBroadphaseProxy* p = r.object->getBroadphaseHandle();
            m.WakeInside(p->m_aabbMin, p->m_aabbMax);  // what lies where it is now
        }
    } else if (r.body) {
        // A solid on a body: only a move against the body's own pivot rebuilds the body.
        const PhysicsPose pv = PivotNow(*r.body);
        const Quaternion inv = Quaternion::Inverse(pv.rotation);
        // Body at x = 10 and collider at x = 12 give 2; move both by 5 and it is still 2, so
        // nothing is rebuilt. This works only if the body's new pose has arrived first.
        const Vector3 pos = inv * (pose.position - pv.position);
        const Quaternion rot = inv * pose.rotation;
        if (!dims.SameAs(r.dims) || glm::length(pos - r.pivotPos) > 1e-5f ||
            std::fabs(std::fabs(Quaternion::Dot(rot, r.pivotRot)) - 1) > 1e-7f) {
            r.pivotPos = pos;
            r.pivotRot = rot;
            // r.dims keeps its old value on purpose: BuildBody compares it with the desc to see
            // whether the shape has to be made again.
            r.body->dirty = true;
            m.dirty = true;
        }
    }
}

bool PhysicsWorld::Contains(ColliderId id) const { return impl_->colliders.Get(id) != nullptr; }

BodyId PhysicsWorld::BodyOf(ColliderId id) const {
    // The link to the body is set while resolving, so pending changes are built before it is read.
    impl_->Flush();
    ColliderRec* r = impl_->colliders.Get(id);
    return r && r->body ? r->body->id : BodyId{};
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    ColliderRec* r = impl_->colliders.Get(id);
    return r && r->desc.isTrigger;
}

// ---- bodies -------------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc, const PhysicsPose& pivot, const Vector3& velocity,
                                const Vector3& angularVelocity) {
    Impl& m = *impl_;
    BodyId id;
    BodyRec& b = m.bodies.Add(id);
    b.serial = m.nextSerial++;
    b.desc = desc;
    b.pivot = pivot;
    // Kept until the first build, which hands both velocities to Bullet; later rebuilds do not use
    // them.
    b.startVelocity = velocity;
    b.startAngularVelocity = angularVelocity;
    m.dirty = true;
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    BodyRec* b = m.bodies.Get(id);
    if (!b) return;
    m.joints.ForEach([&](JointRec& j) {
        if (j.a == b || j.b == b) m.Disconnect(j);
    });
    m.PullOut(*b);
    // All colliders are searched, because triggers point at the body without being in its solids
    // list.
    m.colliders.ForEach([&](ColliderRec& c) {
        if (c.body != b) return;
        // Nulling the pointer also keeps Resolve from detaching the collider from a freed body.
        c.body = nullptr;  // b and its solids list go away with it
        c.dirty = true;
    });
    m.bodies.Remove(id);
    m.dirty = true;
}

// Any change of settings rebuilds the body at the next Flush, which also wakes it if it is
// dynamic.
void PhysicsWorld::SetBody(BodyId id, const BodyDesc& desc) {
    BodyRec* b = impl_->bodies.Get(id);
    if (!b) return;
    b->desc = desc;
    b->dirty = true;
    impl_->dirty = true;
}

bool PhysicsWorld::Contains(BodyId id) const { return impl_->bodies.Get(id) != nullptr; }

void PhysicsWorld::SetBodyPose(BodyId id, const PhysicsPose& pivot) {
    Impl& m = *impl_;
    BodyRec* b = m.bodies.Get(id);
    if (!b) return;
    // Stored even before the first build, when there is no Bullet body yet to hold the pose.
    b->pivot = pivot;
    if (!b->body) return;
    btTransform x = b->PivotToBody(pivot);
    // An unchanged pose ends here, so setting it again does not wake a sleeping body.
    if (SamePose(x, b->body->getWorldTransform())) return;
    if (b->kinematic) {
        // Moving a kinematic body's owner is a teleport: no velocity comes of it.
        b->body->setWorldTransform(x);
        b->body->setInterpolationWorldTransform(x);
    } else {
        b->body->setCenterOfMassTransform(x);
        b->body->activate(true);
    }
    if (b->inWorld) m.world.updateSingleAabb(b->body.get());
}

PhysicsPose PhysicsWorld::BodyPose(BodyId id) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    return b ? PivotNow(*b) : PhysicsPose{};
}

Vector3 PhysicsWorld::BodyCenterOfMass(BodyId id) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (!b) return Vector3(0);
    PhysicsPose p = PivotNow(*b);
    // com is an offset in the pivot's own axes, so it is rotated before it is added.
    return p.position + p.rotation * b->com;
}

void PhysicsWorld::BodyPoses(std::span<const BodyId> ids, std::span<PhysicsPose> out) {
    impl_->Flush();
    // Fills as many poses as the shorter span holds. An id that is gone gets a default pose, so
    // the entries keep matching their ids.
    const std::size_t n = std::min(ids.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        BodyRec* b = impl_->bodies.Get(ids[i]);
        out[i] = b ? PivotNow(*b) : PhysicsPose{};
    }
}

Vector3 PhysicsWorld::Velocity(BodyId id) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (!b) return Vector3(0);
    return b->body ? Tf(b->body->getLinearVelocity()) : b->startVelocity;
}

Vector3 PhysicsWorld::AngularVelocity(BodyId id) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (!b) return Vector3(0);
    return b->body ? Tf(b->body->getAngularVelocity()) : b->startAngularVelocity;
}

void PhysicsWorld::SetVelocity(BodyId id, const Vector3& v) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (!b) return;
    b->startVelocity = v;
    // For a kinematic body the value is only stored, as Bullet derives its velocity from its
    // travel.
    if (!b->inWorld || b->kinematic) return;
    b->body->setLinearVelocity(Bt(v));
    b->body->activate(true);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& w) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (!b) return;
    b->startAngularVelocity = w;
    if (!b->inWorld || b->kinematic) return;
    b->body->setAngularVelocity(Bt(w));
    b->body->activate(true);
}

// Nothing moves until the next Step. Calls add up by part: a position and then a rotation both
// apply, while a second position replaces the first.
void PhysicsWorld::MoveBody(BodyId id, const std::optional<Vector3>& position,
                            const std::optional<Quaternion>& rotation) {
    BodyRec* b = impl_->bodies.Get(id);
    if (!b) return;
    if (position) b->movePos = *position;
    if (rotation) b->moveRot = glm::normalize(static_cast<const glm::quat&>(*rotation));
}

namespace {
void ApplyForceTo(btRigidBody& body, const Vector3& force, const Vector3* atPoint, ForceMode mode) {
    btVector3 f = Bt(force);
    btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
    // The lever arm from the centre of mass; without a point it is zero and the push causes no
    // spin.
    btVector3 rel = atPoint ? Bt(*atPoint) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force: body.applyForce(f, rel); break;
        // Multiplying by the mass cancels it again: an acceleration of 3 on a mass of 2 becomes a
        // force of 6. Forces gather until the next step, while impulses change the velocity at
        // once.
        case ForceMode::Acceleration: body.applyForce(f * mass, rel); break;
        case ForceMode::Impulse: body.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body.applyImpulse(f * mass, rel); break;
    }
    body.activate(true);
}
}  // namespace

void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (b && b->inWorld && !b->kinematic) ApplyForceTo(*b->body, force, nullptr, mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& point, ForceMode mode) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (b && b->inWorld && !b->kinematic) ApplyForceTo(*b->body, force, &point, mode);
}

void PhysicsWorld::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (!b || !b->inWorld || b->kinematic) return;
    btRigidBody& body = *b->body;
    btVector3 t = Bt(torque);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // The torque that gives this angular acceleration (or change) whatever the inertia.
            const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
            // Torque is inertia times angular acceleration, hence the inverse of the inverse
            // tensor. A tensor that cannot be inverted gives no torque.
            btVector3 scaled = invI.determinant() != 0 ? invI.inverse() * t : btVector3(0, 0, 0);
            if (mode == ForceMode::Acceleration)
                body.applyTorque(scaled);
            else
                body.applyTorqueImpulse(scaled);
            break;
        }
    }
    body.activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    // A kinematic body, or one outside the world, never counts as sleeping.
    return b && b->inWorld && !b->kinematic && !b->body->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (b && b->inWorld && !b->kinematic) b->body->activate(true);
}

void PhysicsWorld::Sleep(BodyId id) {
    impl_->Flush();
    BodyRec* b = impl_->bodies.Get(id);
    if (!b || !b->inWorld || b->kinematic) return;
    // The velocities are cleared first, so the body does not carry on with its old motion when
    // something wakes it.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    BodyRec* b = impl_->bodies.Get(id);
    // Reads the desc, so a change shows at once, before the next Flush has rebuilt the body.
    return b && b->desc.isKinematic;
}

}  // namespace tf
