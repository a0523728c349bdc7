#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQuery.h"
#include "engine/physics/SixDofJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

constexpr std::uint64_t kNever = ~std::uint64_t{0};
constexpr float kFarAway = 1e6f;  // the longest cast, for "no limit"

// What a Bullet object stands for (its user index).
enum ObjectKind : int { kStaticSolid = 1, kTrigger = 2, kBody = 3 };

// Collision groups: which kinds meet. Static things never meet static things, kinematic bodies never
// meet static or kinematic solids, and a trigger without a body meets only things that have one.
enum Group : int { kGDynamic = 1, kGStatic = 2, kGKinematic = 4, kGBodyTrigger = 8, kGStaticTrigger = 16 };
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

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Tf(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Tf(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                      static_cast<float>(q.z()));
}
btTransform Bt(const Vector3& p, const Quaternion& q) { return btTransform(Bt(q), Bt(p)); }

struct Pose {
    Vector3 p{0};
    Quaternion q;
};
Pose PivotOf(const Transform& t) { return {t.position(), t.rotation()}; }
Pose PoseOf(const btTransform& x) { return {Tf(x.getOrigin()), Tf(x.getRotation())}; }

bool IsIdentity(const Quaternion& q) { return std::fabs(q.w) > 1.f - 1e-6f; }
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12 &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < 1e-9;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d) {
    constexpr float kMin = 1e-4f;
    switch (d.kind) {
        case ColliderShape::Box: {
            btVector3 h(std::max(d.half.x, kMin), std::max(d.half.y, kMin), std::max(d.half.z, kMin));
            auto box = std::make_unique<btBoxShape>(h);
            // The margin lives inside the box; keep it small on thin boxes.
            box->setMargin(std::min<btScalar>(0.04f, 0.5f * std::min({h.x(), h.y(), h.z()})));
            return box;
        }
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, kMin));
        case ColliderShape::Capsule: {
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
    if (drag <= 0 || dt <= 0) return 0;
    double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

const char* KindName(JointKind k) {
    switch (k) {
        case JointKind::Hinge: return "HingeJoint";
        case JointKind::ConeTwist: return "ConeTwistJoint";
        case JointKind::SixDof: return "SixDofJoint";
    }
    return "Joint";
}

}  // namespace

struct BodyRec;

struct ColliderRec {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, for its whole life
    int id = 0;
    BodyRec* body = nullptr;  // the body it moves with (for solids and triggers alike)
    bool trigger = false;     // as built
    bool dirty = true;        // attachment and shape to be worked out again
    ShapeDims dims{ColliderShape::Box};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static solids and every trigger stand alone
    bool objectInWorld = false;
    int group = 0;
    btTransform local = btTransform::getIdentity();  // solid on a body: in the body's centre-of-mass frame
    Vector3 pivotPos{0};                              // solid on a body: in the body's pivot frame
    Quaternion pivotRot;
    std::uint64_t version = kNever;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    int id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRec*> solids;  // id order; the compound's child order
    Vector3 com{0};                    // centre of mass in the pivot frame
    std::uint64_t version = kNever;
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    bool built = false;
    std::optional<Vector3> movePos;
    std::optional<Quaternion> moveRot;
    bool moved = false;
    bool writeBack = false;

    btTransform PivotToBody(const Pose& pivot) const { return Bt(pivot.p + pivot.q * com, pivot.q); }
    Pose BodyToPivot(const btTransform& x) const {
        Pose p = PoseOf(x);
        p.p -= p.q * com;
        return p;
    }
};

struct JointRec {
    Joint* joint = nullptr;
    int id = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool pending = true;
    bool haveRest = false;
    btTransform restB = btTransform::getIdentity();  // the joint frame in B's pivot frame, or in the world
    bool reported = false;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Vector3 gravity{0, -9.81f, 0};
    std::vector<std::unique_ptr<ColliderRec>> colliders;  // id order
    std::vector<std::unique_ptr<BodyRec>> bodies;         // id order
    std::vector<std::unique_ptr<JointRec>> joints;        // id order
    int nextId = 1;
    bool dirty = false;
    bool aabbsStale = false;
    float dampingDt = 0.02f;
    std::vector<std::pair<int, int>> touching;  // trigger contacts of the last step, collider ids

    Impl() {
        world.setGravity(Bt(gravity));
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        // Stop iterating once the impulses have settled: resting piles converge in a few rounds.
        world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-5f;
    }
    ~Impl() {
        for (auto& j : joints) {
            Disconnect(*j);
            j->joint->rec_ = nullptr;
        }
        for (auto& b : bodies) {
            PullOut(*b);
            b->rb->rec_ = nullptr;
        }
        for (auto& c : colliders) {
            if (c->objectInWorld) world.removeCollisionObject(c->object.get());
            c->collider->rec_ = nullptr;
        }
    }

    template <class V>
    static auto FindById(V& list, int id) -> decltype(list.front().get()) {
        auto it = std::lower_bound(list.begin(), list.end(), id, [](const auto& p, int v) { return p->id < v; });
        return it != list.end() && (*it)->id == id ? it->get() : nullptr;
    }
    template <class V, class R>
    static void Erase(V& list, R* rec) {
        auto it = std::find_if(list.begin(), list.end(), [rec](const auto& p) { return &*p == rec; });
        if (it != list.end()) list.erase(it);
    }

    // ---- building ----

    BodyRec* FindBody(const Collider& c) const {
        for (Transform* t = c.transform(); t; t = t->parent())
            if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->rec_) return rb->rec_;
        return nullptr;
    }

    void PullOut(BodyRec& b) {
        if (b.inWorld) {
            WakeTouching(b.body.get());
            world.removeRigidBody(b.body.get());
        }
        b.inWorld = false;
    }

    // Bodies asleep on something that moves or goes away must notice (static things wake nothing).
    void WakeTouching(const btCollisionObject* o) {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other =
                m->getBody0() == o ? m->getBody1() : m->getBody1() == o ? m->getBody0() : nullptr;
            if (other && other->getUserIndex() == kBody && m->getNumContacts() > 0)
                const_cast<btCollisionObject*>(other)->activate(true);
        }
    }

    void WakeInside(const btVector3& lo, const btVector3& hi) {
        struct Callback final : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (o->getUserIndex() == kBody) o->activate(true);
                return true;
            }
        } cb;
        broadphase.aabbTest(lo, hi, cb);
    }

    void RemoveObject(ColliderRec& r) {
        if (!r.objectInWorld) return;
        WakeTouching(r.object.get());
        world.removeCollisionObject(r.object.get());
        r.objectInWorld = false;
    }

    void Resolve(ColliderRec& r) {
        Collider& c = *r.collider;
        Transform& t = *c.transform();
        RemoveObject(r);
        if (r.body && !r.trigger) {
            Erase(r.body->solids, &r);
            PullOut(*r.body);
            r.body->dirty = true;
        }
        r.body = FindBody(c);
        r.trigger = c.isTrigger();
        r.dims = ShapeQuery::DimsOf(c, t.lossyScale());
        r.shape = MakeShape(r.dims);
        if (r.trigger || !r.body) {
            if (!r.object) {
                r.object = std::make_unique<btCollisionObject>();
                r.object->setUserPointer(&r);
            }
            r.object->setCollisionShape(r.shape.get());
            r.object->setUserIndex(r.trigger ? kTrigger : kStaticSolid);
            if (r.trigger) {
                r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
                r.object->forceActivationState(DISABLE_DEACTIVATION);
                r.group = r.body ? kGBodyTrigger : kGStaticTrigger;
            } else {
                r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                r.object->forceActivationState(ISLAND_SLEEPING);
                r.object->setFriction(0.6f);
                r.group = kGStatic;
            }
            r.object->setWorldTransform(Bt(t.TransformPoint(c.center()), t.rotation()));
            world.addCollisionObject(r.object.get(), r.group, MaskOf(r.group));
            r.objectInWorld = true;
        } else {
            r.object.reset();
            auto& s = r.body->solids;
            s.insert(std::lower_bound(s.begin(), s.end(), &r, [](auto* a, auto* b) { return a->id < b->id; }), &r);
            PullOut(*r.body);
            r.body->dirty = true;
        }
        r.version = t.version();
        r.dirty = false;
    }

    void ApplyBodySettings(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        b.body->setDamping(DampingOf(rb.drag(), dampingDt), DampingOf(rb.angularDrag(), dampingDt));
        btScalar sleep = std::sqrt(2 * std::max(0.f, rb.sleepThreshold()));
        b.body->setSleepingThresholds(sleep, sleep);
        b.body->setGravity(rb.useGravity() && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
    }

    void BuildBody(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        Transform& t = *rb.transform();
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) Disconnect(*j);
        PullOut(b);

        Pose pv = PivotOf(t);
        Quaternion inv = Quaternion::Inverse(pv.q);
        float volume = 0;
        Vector3 com{0}, centroid{0};
        for (ColliderRec* s : b.solids) {
            Collider& c = *s->collider;
            Transform& ct = *c.transform();
            ShapeDims d = ShapeQuery::DimsOf(c, ct.lossyScale());
            if (!s->shape || !d.SameAs(s->dims)) s->shape = MakeShape(d);
            s->dims = d;
            s->pivotPos = inv * (ct.TransformPoint(c.center()) - pv.p);
            s->pivotRot = inv * ct.rotation();
            s->version = ct.version();
            float v = d.Volume();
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
        if (b.solids.size() == 1 && IsIdentity(b.solids[0]->pivotRot)) {
            shape = b.solids[0]->shape.get();
            b.solids[0]->local = btTransform::getIdentity();
        } else if (!b.solids.empty()) {
            compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
            for (ColliderRec* s : b.solids) {
                s->local = Bt(s->pivotPos - com, s->pivotRot);
                compound->addChildShape(s->local, s->shape.get());
            }
            shape = compound.get();
        }

        const bool kinematic = rb.isKinematic();
        const btScalar mass = kinematic ? 0 : std::max(rb.mass(), 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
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
        b.compound = std::move(compound);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags);
        const btTransform pose = b.PivotToBody(pv);
        b.body->setCenterOfMassTransform(pose);
        // For a kinematic body Bullet keeps the old pose as the start of its travel; a (re)built body
        // has not travelled.
        b.body->setInterpolationWorldTransform(pose);
        if (first) {
            b.body->setLinearVelocity(Bt(rb.velocity_));
            b.body->setAngularVelocity(Bt(rb.angularVelocity_));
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
            b.body->forceActivationState(ACTIVE_TAG);
            b.body->setDeactivationTime(0);
        }
        ApplyBodySettings(b);
        b.version = t.version();
        b.built = true;
        b.dirty = false;
    }

    void Flush() {
        if (!dirty) return;
        dirty = false;
        for (auto& c : colliders)
            if (c->dirty) Resolve(*c);
        for (auto& b : bodies)
            if (b->dirty) BuildBody(*b);
        for (auto& j : joints)
            if (j->pending) TryConnect(*j);
    }

    // ---- joints ----

    void Disconnect(JointRec& j) {
        if (j.constraint) world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.a = j.b = nullptr;
        j.pending = true;
    }

    void TryConnect(JointRec& j) {
        Joint& jt = *j.joint;
        auto* own = jt.GetComponent<Rigidbody>();
        Rigidbody* other = jt.connectedBody();
        if (!own || other == own) {
            if (!j.reported)
                Log::Errorf("[Physics] {} on \"{}\" needs a Rigidbody on its own object, other than its "
                            "connected body",
                            KindName(jt.kind()), jt.gameObject()->name());
            j.reported = true;
            return;
        }
        BodyRec* a = own->rec_;
        BodyRec* b = other ? other->rec_ : nullptr;
        if (!a || !a->inWorld || a->dirty || (other && (!b || !b->inWorld || b->dirty))) return;

        Transform& ta = *own->transform();
        Pose pa = PivotOf(ta);
        Vector3 x = Vec::Normalized(jt.axis());
        if (glm::length(x) == 0) x = Vec3::right;
        Vector3 y = jt.secondaryAxis() - x * glm::dot(jt.secondaryAxis(), x);
        if (glm::length(y) < 1e-6f) y = std::fabs(x.y) < 0.9f ? Vec3::up - x * x.y : Vec3::forward - x * x.z;
        y = glm::normalize(y);
        Vector3 z = glm::cross(x, y);
        // Bullet's hinge turns about the frame's z axis; the cone twists about x.
        Vector3 c0 = x, c1 = y, c2 = z;
        if (jt.kind() == JointKind::Hinge) c0 = y, c1 = z, c2 = x;
        btMatrix3x3 basis(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
        Vector3 anchor = Quaternion::Inverse(pa.q) * (ta.TransformPoint(jt.anchor()) - pa.p);
        btTransform framePivotA(basis, Bt(anchor));
        if (!j.haveRest) {
            btTransform worldFrame = Bt(pa.p, pa.q) * framePivotA;
            j.restB = b ? Bt(PivotOf(*b->rb->transform()).p, PivotOf(*b->rb->transform()).q).inverse() * worldFrame
                        : worldFrame;
            j.haveRest = true;
        }
        btTransform frameA = btTransform(btQuaternion::getIdentity(), -Bt(a->com)) * framePivotA;
        btTransform frameB = b ? btTransform(btQuaternion::getIdentity(), -Bt(b->com)) * j.restB : j.restB;
        btRigidBody& ra = *a->body;
        btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();

        switch (jt.kind()) {
            case JointKind::Hinge: {
                auto& h = static_cast<HingeJoint&>(jt);
                auto c = std::make_unique<btHingeConstraint>(ra, rbB, frameA, frameB, false);
                if (h.useLimits())
                    c->setLimit(h.limitMin() * Mathf::Deg2Rad, h.limitMax() * Mathf::Deg2Rad);
                j.constraint = std::move(c);
                break;
            }
            case JointKind::ConeTwist: {
                auto& ct = static_cast<ConeTwistJoint&>(jt);
                auto c = std::make_unique<btConeTwistConstraint>(ra, rbB, frameA, frameB);
                c->setLimit(ct.swingLimitZ() * Mathf::Deg2Rad, ct.swingLimitY() * Mathf::Deg2Rad,
                            ct.twistLimit() * Mathf::Deg2Rad);
                j.constraint = std::move(c);
                break;
            }
            case JointKind::SixDof: {
                auto& s = static_cast<SixDofJoint&>(jt);
                auto c = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rbB, frameA, frameB, RO_XYZ);
                c->setLinearLowerLimit(Bt(s.linearLowerLimit()));
                c->setLinearUpperLimit(Bt(s.linearUpperLimit()));
                c->setAngularLowerLimit(Bt(s.angularLowerLimit() * Mathf::Deg2Rad));
                c->setAngularUpperLimit(Bt(s.angularUpperLimit() * Mathf::Deg2Rad));
                j.constraint = std::move(c);
                break;
            }
        }
        world.addConstraint(j.constraint.get(), !jt.enableCollision());
        j.a = a;
        j.b = b;
        j.pending = false;
        ra.activate(true);
        if (b) b->body->activate(true);
    }

    // ---- keeping Bullet in step with the transforms ----

    void Sync() {
        Flush();
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld) continue;
            Transform& t = *b.transform;
            std::uint64_t v = t.version();
            if (v == b.version) continue;
            b.version = v;
            btTransform x = b.PivotToBody(PivotOf(t));
            if (SamePose(x, b.body->getWorldTransform())) continue;
            if (b.kinematic) {
                // Moving a kinematic transform is a teleport: no velocity comes of it.
                b.body->setWorldTransform(x);
                b.body->setInterpolationWorldTransform(x);
            } else {
                b.body->setCenterOfMassTransform(x);
                b.body->activate(true);
            }
            world.updateSingleAabb(b.body.get());
        }
        for (auto& cp : colliders) {
            ColliderRec& r = *cp;
            if (r.dirty || r.transform->version() == r.version) continue;
            Collider& c = *r.collider;
            Transform& t = *r.transform;
            std::uint64_t v = t.version();
            r.version = v;
            ShapeDims d = ShapeQuery::DimsOf(c, t.lossyScale());
            if (r.objectInWorld) {
                btTransform x = Bt(t.TransformPoint(c.center()), t.rotation());
                const bool reshaped = !d.SameAs(r.dims);
                if (!reshaped && SamePose(x, r.object->getWorldTransform())) continue;
                if (!r.trigger) WakeTouching(r.object.get());  // what rested on it where it was
                if (reshaped) {
                    world.removeCollisionObject(r.object.get());
                    r.dims = d;
                    r.shape = MakeShape(d);
                    r.object->setCollisionShape(r.shape.get());
                    world.addCollisionObject(r.object.get(), r.group, MaskOf(r.group));
                }
                r.object->setWorldTransform(x);
                world.updateSingleAabb(r.object.get());
                if (!r.trigger) {
                    const btBroadphaseProxy* p = r.object->getBroadphaseHandle();
                    WakeInside(p->m_aabbMin, p->m_aabbMax);  // what lies where it is now
                }
            } else if (r.body) {
                Pose pv = PivotOf(*r.body->transform);
                Quaternion inv = Quaternion::Inverse(pv.q);
                Vector3 pos = inv * (t.TransformPoint(c.center()) - pv.p);
                Quaternion rot = inv * t.rotation();
                if (!d.SameAs(r.dims) || glm::length(pos - r.pivotPos) > 1e-5f ||
                    std::fabs(std::fabs(Quaternion::Dot(rot, r.pivotRot)) - 1) > 1e-7f) {
                    r.body->dirty = true;
                    dirty = true;
                }
            }
        }
        Flush();
    }

    void PrepareQuery() {
        Sync();
        if (aabbsStale) {
            world.updateAabbs();
            aabbsStale = false;
        }
    }

    void ApplyMoves() {
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.movePos && !b.moveRot) continue;
            if (b.inWorld) {
                Pose cur = b.BodyToPivot(b.body->getWorldTransform());
                Pose target{b.movePos.value_or(cur.p), b.moveRot.value_or(cur.q)};
                btTransform x = b.PivotToBody(target);
                if (b.kinematic) {
                    b.body->setWorldTransform(x);  // the step turns the travel into velocity
                } else {
                    b.body->setCenterOfMassTransform(x);
                    b.body->activate(true);
                }
                world.updateSingleAabb(b.body.get());
                b.moved = true;
            }
            b.movePos.reset();
            b.moveRot.reset();
        }
    }

    void WriteBack(const std::vector<BodyRec*>& awake) {
        std::vector<std::pair<int, BodyRec*>> out;
        bool nested = false;
        for (BodyRec* b : awake) {
            if (!b->inWorld || !b->writeBack) continue;
            int depth = 0;
            for (Transform* t = b->transform->parent(); t; t = t->parent()) ++depth;
            nested = nested || (!out.empty() && depth != out.front().first);
            out.emplace_back(depth, b);
        }
        // Parents first, so that a child body's pose is not moved again by its parent's.
        if (nested)
            std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [depth, b] : out) {
            Pose p = b->BodyToPivot(b->body->getWorldTransform());
            b->transform->SetPositionAndRotation(p.p, p.q);
        }
        for (auto& [depth, b] : out) {
            b->version = b->transform->version();
            for (ColliderRec* s : b->solids) s->version = s->transform->version();
        }
    }

    // ---- queries ----

    ColliderRec* ColliderOf(const btCollisionObject* o, int child) const {
        switch (o->getUserIndex()) {
            case kStaticSolid:
            case kTrigger: return static_cast<ColliderRec*>(o->getUserPointer());
            case kBody: {
                auto* b = static_cast<BodyRec*>(o->getUserPointer());
                if (b->solids.empty()) return nullptr;
                if (!b->compound) return b->solids[0];
                if (child >= 0 && child < static_cast<int>(b->solids.size()))
                    return b->solids[static_cast<std::size_t>(child)];
                return nullptr;
            }
        }
        return nullptr;
    }

    // Calls f(rec, pose) for every collider of a Bullet object.
    template <class F>
    void ForEachColliderOf(const btCollisionObject* o, F&& f) const {
        switch (o->getUserIndex()) {
            case kStaticSolid:
            case kTrigger: f(*static_cast<ColliderRec*>(o->getUserPointer()), PoseOf(o->getWorldTransform())); break;
            case kBody: {
                auto* b = static_cast<BodyRec*>(o->getUserPointer());
                const btTransform& x = o->getWorldTransform();
                for (ColliderRec* s : b->solids) f(*s, b->compound ? PoseOf(x * s->local) : PoseOf(x));
                break;
            }
        }
    }

    static bool Accepts(const ColliderRec& r, int mask, bool triggers) {
        if (r.trigger && !triggers) return false;
        int layer = r.collider->gameObject()->layer();
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }

    // Walks the broadphase along a segment (its boxes grown by `grow` for swept spheres), nearest boxes
    // first, skipping everything beyond `reach`, which the visitor may shorten as it finds hits.
    template <class F>
    void AlongSegment(const Vector3& o, const Vector3& d, float length, float grow, const float& reach, F&& visit) {
        // Slab test without branches: a huge inverse stands in for an axis the segment runs along.
        Vector3 inv, lo0, hi0;
        for (int i = 0; i < 3; ++i) {
            inv[i] = d[i] != 0 ? 1.f / d[i] : 1e30f;
            lo0[i] = -grow - o[i];
            hi0[i] = grow - o[i];
        }
        auto enters = [&](const btDbvtVolume& v, float& t) {
            const btVector3 &lo = v.Mins(), &hi = v.Maxs();
            float t0 = 0, t1 = std::min(length, reach);
            for (int i = 0; i < 3; ++i) {
                float a = (static_cast<float>(lo[i]) + lo0[i]) * inv[i];
                float b = (static_cast<float>(hi[i]) + hi0[i]) * inv[i];
                t0 = std::max(t0, std::min(a, b));
                t1 = std::min(t1, std::max(a, b));
            }
            t = t0;
            return t0 <= t1;
        };
        for (const btDbvt& set : broadphase.m_sets) {
            float t;
            if (!set.m_root || !enters(set.m_root->volume, t)) continue;
            walk.clear();
            walk.emplace_back(set.m_root, t);
            while (!walk.empty()) {
                auto [node, enter] = walk.back();
                walk.pop_back();
                if (enter > reach) continue;
                if (node->isleaf()) {
                    visit(static_cast<const btCollisionObject*>(static_cast<btDbvtProxy*>(node->data)->m_clientObject));
                    continue;
                }
                float ta, tb;
                bool a = enters(node->childs[0]->volume, ta), b = enters(node->childs[1]->volume, tb);
                if (a && b) {
                    bool firstNearer = ta <= tb;
                    walk.emplace_back(node->childs[firstNearer ? 1 : 0], firstNearer ? tb : ta);
                    walk.emplace_back(node->childs[firstNearer ? 0 : 1], firstNearer ? ta : tb);
                } else if (a) {
                    walk.emplace_back(node->childs[0], ta);
                } else if (b) {
                    walk.emplace_back(node->childs[1], tb);
                }
            }
        }
    }
    std::vector<std::pair<const btDbvtNode*, float>> walk;  // AlongSegment's stack, kept between casts
};

namespace {
bool ResolveTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}
bool CastSetup(const Vector3& direction, float maxDistance, Vector3& d, float& length) {
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    d = direction / len;
    length = std::min(maxDistance, kFarAway);
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), loop_(EngineLoop::current()) {
    if (loop_) stepToken_ = loop_->hooks().fixedStep.Add([this] { Step(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    if (loop_) loop_->hooks().fixedStep.Remove(stepToken_);
}

TF_ENGINE_MODULE(PhysicsWorld, ModuleOrder::Physics);
PhysicsWorld* PhysicsWorld::Instance() { return Engine::Find<PhysicsWorld>(); }
PhysicsWorld* PhysicsWorld::Existing() {
    return EngineLoop::current() ? EngineLoop::current()->Find<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vector3& g) {
    Impl& m = *impl_;
    m.gravity = g;
    m.world.setGravity(Bt(g));
    for (auto& b : m.bodies)
        if (b->body && !b->dirty) {
            m.ApplyBodySettings(*b);
            if (b->inWorld && !b->kinematic) b->body->activate(true);
        }
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::jointCount() const {
    int n = 0;
    for (auto& j : impl_->joints) n += j->constraint ? 1 : 0;
    return n;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0)) return;
    Impl& m = *impl_;
    m.Sync();
    if (seconds != m.dampingDt) {
        m.dampingDt = seconds;
        for (auto& b : m.bodies)
            if (b->inWorld) m.ApplyBodySettings(*b);
    }
    m.ApplyMoves();
    std::vector<BodyRec*> awake;
    for (auto& b : m.bodies) {
        b->writeBack = b->inWorld && ((!b->kinematic && b->body->isActive()) || b->moved);
        if (b->writeBack) awake.push_back(b.get());
        b->moved = false;
    }
    m.world.stepSimulation(seconds, 0, seconds);
    m.aabbsStale = true;
    m.WriteBack(awake);
    ++stepCount_;

    // Trigger contacts now touching (penetrating, not merely within the contact margin).
    std::vector<std::pair<int, int>> now;
    const int manifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = pm->getBody0();
        const btCollisionObject* b = pm->getBody1();
        if (a->getUserIndex() != kTrigger && b->getUserIndex() != kTrigger) continue;
        const btManifoldPoint* touch = nullptr;
        for (int k = 0; k < pm->getNumContacts() && !touch; ++k)
            if (pm->getContactPoint(k).getDistance() <= 0) touch = &pm->getContactPoint(k);
        if (!touch) continue;
        ColliderRec* ca = m.ColliderOf(a, touch->m_index0);
        ColliderRec* cb = m.ColliderOf(b, touch->m_index1);
        if (!ca || !cb || ca == cb) continue;
        if (!ca->body && !cb->body) continue;
        if (ca->body && ca->body == cb->body) continue;  // parts of one body do not trigger each other
        now.emplace_back(std::min(ca->id, cb->id), std::max(ca->id, cb->id));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<std::pair<int, int>> ended, started;
    std::set_difference(m.touching.begin(), m.touching.end(), now.begin(), now.end(), std::back_inserter(ended));
    std::set_difference(now.begin(), now.end(), m.touching.begin(), m.touching.end(), std::back_inserter(started));
    m.touching = std::move(now);
    if (ended.empty() && started.empty()) return;

    struct Call {
        Ref<Collider> a, b;
        bool enter;
    };
    std::vector<Call> calls;
    auto add = [&](const std::vector<std::pair<int, int>>& pairs, bool enter) {
        for (auto [x, y] : pairs) {
            ColliderRec* ra = Impl::FindById(m.colliders, x);
            ColliderRec* rb = Impl::FindById(m.colliders, y);
            if (ra && rb) calls.push_back({ra->collider, rb->collider, enter});
        }
    };
    add(ended, false);
    add(started, true);
    auto deliver = [](const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
        if (!self || !other || !self->rec_ || !other->rec_) return;
        std::vector<GameObject*> targets{self->gameObject()};
        if (self->rec_->body) {
            GameObject* bodyObject = self->rec_->body->rb->gameObject();
            if (bodyObject != targets[0]) targets.push_back(bodyObject);
        }
        std::vector<Ref<GameObject>> objects(targets.begin(), targets.end());
        for (auto& g : objects) {
            if (!g || !g->activeInHierarchy()) continue;
            std::vector<Ref<Behaviour>> list;
            g->ForEachBehaviour([&](Behaviour& b) { list.emplace_back(&b); });
            for (auto& b : list) {
                if (!b || !other || !g || !g->activeInHierarchy()) continue;
                if (enter)
                    b->OnTriggerEnter(*other);
                else
                    b->OnTriggerExit(*other);
            }
        }
    };
    for (auto& c : calls) {
        deliver(c.a, c.b, c.enter);
        deliver(c.b, c.a, c.enter);
    }
}

// ---- registration -----------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.rec_) return;
    Impl& m = *impl_;
    auto r = std::make_unique<ColliderRec>();
    r->collider = &c;
    r->transform = c.transform();
    r->id = m.nextId++;
    c.rec_ = r.get();
    m.colliders.push_back(std::move(r));
    m.dirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    Impl& m = *impl_;
    m.RemoveObject(*r);
    if (r->body && !r->trigger) {
        Impl::Erase(r->body->solids, r);
        m.PullOut(*r->body);  // its compound still points at this shape until rebuilt
        r->body->dirty = true;
    }
    std::erase_if(m.touching, [id = r->id](const auto& p) { return p.first == id || p.second == id; });
    c.rec_ = nullptr;
    Impl::Erase(m.colliders, r);
    m.dirty = true;
}

void PhysicsWorld::Changed(Collider& c) {
    if (!c.rec_) return;
    c.rec_->dirty = true;
    impl_->dirty = true;
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.rec_) return;
    Impl& m = *impl_;
    auto b = std::make_unique<BodyRec>();
    b->rb = &rb;
    b->transform = rb.transform();
    b->id = m.nextId++;
    rb.rec_ = b.get();
    m.bodies.push_back(std::move(b));
    Transform* t = rb.transform();
    for (auto& c : m.colliders) {
        Transform* ct = c->collider->transform();
        if (ct == t || ct->IsChildOf(t)) c->dirty = true;
    }
    m.dirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    Impl& m = *impl_;
    for (auto& j : m.joints)
        if (j->a == b || j->b == b) m.Disconnect(*j);
    m.PullOut(*b);
    for (auto& c : m.colliders)
        if (c->body == b) {
            c->body = nullptr;  // b and its solids list go away with it
            c->dirty = true;
        }
    rb.velocity_ = Vector3(0);
    rb.angularVelocity_ = Vector3(0);
    rb.rec_ = nullptr;
    Impl::Erase(m.bodies, b);
    m.dirty = true;
}

void PhysicsWorld::Changed(Rigidbody& rb) {
    if (!rb.rec_) return;
    rb.rec_->dirty = true;
    impl_->dirty = true;
}

void PhysicsWorld::Add(Joint& j) {
    if (j.rec_) return;
    Impl& m = *impl_;
    auto r = std::make_unique<JointRec>();
    r->joint = &j;
    r->id = m.nextId++;
    j.rec_ = r.get();
    m.joints.push_back(std::move(r));
    m.dirty = true;
}

void PhysicsWorld::Remove(Joint& j) {
    JointRec* r = j.rec_;
    if (!r) return;
    impl_->Disconnect(*r);
    j.rec_ = nullptr;
    Impl::Erase(impl_->joints, r);
}

void PhysicsWorld::Changed(Joint& j, bool keepRestPose) {
    JointRec* r = j.rec_;
    if (!r) return;
    impl_->Disconnect(*r);
    if (!keepRestPose) r->haveRest = false;
    r->reported = false;
    impl_->dirty = true;
}

// ---- body operations ---------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) {
    if (!c.rec_) return nullptr;
    impl_->Flush();
    return c.rec_->body ? c.rec_->body->rb : nullptr;
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) {
    impl_->Flush();
    BodyRec* b = rb.rec_;
    if (!b || !b->body) return angular ? rb.angularVelocity_ : rb.velocity_;
    return Tf(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& v, bool angular) {
    (angular ? rb.angularVelocity_ : rb.velocity_) = v;
    impl_->Flush();
    BodyRec* b = rb.rec_;
    if (!b || !b->inWorld || b->kinematic) return;
    if (angular)
        b->body->setAngularVelocity(Bt(v));
    else
        b->body->setLinearVelocity(Bt(v));
    b->body->activate(true);
}

void PhysicsWorld::BodyPose(const Rigidbody& rb, Vector3* position, Quaternion* rotation, Vector3* centerOfMass) {
    impl_->Sync();
    BodyRec* b = rb.rec_;
    Pose p = b && b->body ? b->BodyToPivot(b->body->getWorldTransform()) : PivotOf(*rb.transform());
    if (position) *position = p.p;
    if (rotation) *rotation = p.q;
    if (centerOfMass) *centerOfMass = p.p + p.q * (b ? b->com : Vector3(0));
}

void PhysicsWorld::TeleportBody(Rigidbody&) { impl_->Sync(); }

void PhysicsWorld::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    if (position) b->movePos = *position;
    if (rotation) b->moveRot = glm::normalize(static_cast<const glm::quat&>(*rotation));
}

void PhysicsWorld::ApplyForce(Rigidbody& rb, const Vector3& force, const Vector3* atPoint, ForceMode mode) {
    Impl& m = *impl_;
    m.Sync();
    BodyRec* b = rb.rec_;
    if (!b || !b->inWorld || b->kinematic) return;
    btRigidBody& body = *b->body;
    btVector3 f = Bt(force);
    btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
    btVector3 rel = atPoint ? Bt(*atPoint) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force: body.applyForce(f, rel); break;
        case ForceMode::Acceleration: body.applyForce(f * mass, rel); break;
        case ForceMode::Impulse: body.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body.applyImpulse(f * mass, rel); break;
    }
    body.activate(true);
}

void PhysicsWorld::ApplyTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode) {
    Impl& m = *impl_;
    m.Sync();
    BodyRec* b = rb.rec_;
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

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) {
    impl_->Flush();
    BodyRec* b = rb.rec_;
    return b && b->inWorld && !b->kinematic && !b->body->isActive();
}

void PhysicsWorld::SetBodySleeping(Rigidbody& rb, bool sleep) {
    impl_->Flush();
    BodyRec* b = rb.rec_;
    if (!b || !b->inWorld || b->kinematic) return;
    if (sleep) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->setActivationState(ISLAND_SLEEPING);
    } else {
        b->body->activate(true);
    }
}

bool PhysicsWorld::JointConnected(const Joint& j) const {
    impl_->Flush();
    return j.rec_ && j.rec_->constraint;
}

float PhysicsWorld::HingeAngle(const Joint& j) const {
    impl_->Flush();
    if (!j.rec_ || !j.rec_->constraint || j.kind() != JointKind::Hinge) return 0;
    return static_cast<btHingeConstraint*>(j.rec_->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

// ---- queries -----------------------------------------------------------------------------------------

namespace {
// Calls hit(rec, RaycastHit) for every accepted collider the ray meets within `length`; `reach`
// (updated by the caller) shortens the exact tests once something nearer was found.
template <class H>
void CastRay(PhysicsWorld::Impl& m, const Vector3& o, const Vector3& d, float length, int mask, bool triggers,
             const float& reach, H&& hit) {
    m.AlongSegment(o, d, length, 0, reach, [&](const btCollisionObject* obj) {
        m.ForEachColliderOf(obj, [&](ColliderRec& r, const Pose& pose) {
            if (!PhysicsWorld::Impl::Accepts(r, mask, triggers)) return;
            Quaternion inv = Quaternion::Inverse(pose.q);
            float t;
            Vector3 n;
            if (!ShapeQuery::Ray(r.dims, inv * (o - pose.p), inv * d, reach, t, n)) return;
            hit(r, RaycastHit{o + d * t, pose.q * n, t, r.collider});
        });
    });
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    Vector3 d;
    float length;
    if (!CastSetup(ray.direction, maxDistance, d, length)) return std::nullopt;
    Impl& m = *impl_;
    m.PrepareQuery();
    std::optional<RaycastHit> best;
    int bestId = 0;
    float reach = length;
    CastRay(m, ray.origin, d, length, layerMask, ResolveTriggers(triggers, queriesHitTriggers_), reach,
            [&](ColliderRec& r, const RaycastHit& h) {
                if (best && (h.distance > best->distance || (h.distance == best->distance && r.id > bestId))) return;
                best = h;
                bestId = r.id;
                reach = h.distance;
            });
    return best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Vector3 d;
    float length;
    if (!CastSetup(ray.direction, maxDistance, d, length)) return hits;
    Impl& m = *impl_;
    m.PrepareQuery();
    std::vector<std::pair<int, RaycastHit>> found;
    CastRay(m, ray.origin, d, length, layerMask, ResolveTriggers(triggers, queriesHitTriggers_), length,
            [&](ColliderRec& r, const RaycastHit& h) { found.emplace_back(r.id, h); });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
    });
    for (auto& f : found) hits.push_back(f.second);
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    Vector3 d;
    float length;
    if (!CastSetup(ray.direction, maxDistance, d, length) || !(radius >= 0)) return std::nullopt;
    Impl& m = *impl_;
    m.PrepareQuery();
    const bool withTriggers = ResolveTriggers(triggers, queriesHitTriggers_);
    const Vector3 o = ray.origin;
    std::optional<RaycastHit> best;
    int bestId = 0;
    float reach = length;
    m.AlongSegment(o, d, length, radius, reach, [&](const btCollisionObject* obj) {
        m.ForEachColliderOf(obj, [&](ColliderRec& r, const Pose& pose) {
            if (!Impl::Accepts(r, layerMask, withTriggers)) return;
            Quaternion inv = Quaternion::Inverse(pose.q);
            float t;
            Vector3 p, n;
            if (!ShapeQuery::SphereSweep(r.dims, inv * (o - pose.p), inv * d, radius, reach, t, p, n)) return;
            if (best && (t > best->distance || (t == best->distance && r.id > bestId))) return;
            best = RaycastHit{pose.p + pose.q * p, pose.q * n, t, r.collider};
            bestId = r.id;
            reach = t;
        });
    });
    return best;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0)) return out;
    Impl& m = *impl_;
    m.PrepareQuery();
    const bool withTriggers = ResolveTriggers(triggers, queriesHitTriggers_);
    std::vector<std::pair<int, Collider*>> found;
    auto visit = [&](const btCollisionObject* obj) {
        m.ForEachColliderOf(obj, [&](ColliderRec& r, const Pose& pose) {
            if (!Impl::Accepts(r, layerMask, withTriggers)) return;
            if (ShapeQuery::Distance(r.dims, Quaternion::Inverse(pose.q) * (position - pose.p)) <= radius)
                found.emplace_back(r.id, r.collider);
        });
    };
    struct Callback final : btBroadphaseAabbCallback {
        decltype(visit)* f;
        bool process(const btBroadphaseProxy* proxy) override {
            (*f)(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } cb;
    cb.f = &visit;
    m.broadphase.aabbTest(Bt(position - Vector3(radius)), Bt(position + Vector3(radius)), cb);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::RaycastOne(const Collider& c, const Ray& ray, float maxDistance) {
    Vector3 d;
    float length;
    if (!c.rec_ || !CastSetup(ray.direction, maxDistance, d, length)) return std::nullopt;
    const Transform& t = *c.transform();
    ShapeDims dims = ShapeQuery::DimsOf(c, t.lossyScale());
    Vector3 p = t.TransformPoint(c.center());
    Quaternion q = t.rotation();
    Quaternion inv = Quaternion::Inverse(q);
    float hit;
    Vector3 n;
    if (!ShapeQuery::Ray(dims, inv * (ray.origin - p), inv * d, length, hit, n)) return std::nullopt;
    return RaycastHit{ray.origin + d * hit, q * n, hit, const_cast<Collider*>(&c)};
}

}  // namespace tf
