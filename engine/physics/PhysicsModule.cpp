/*
 * Ties the components of a scene to the physics world through tables indexed by the slot of the
 * world's ids. Each collider and body entry remembers the transform version last pushed, so Sync
 * sends only what differs, and the module's own writes are marked as already known. A fixed step
 * runs Sync, the world's step, WriteBack and Deliver in that order, while Interpolate changes only
 * what the transforms show. Bodies are pushed before colliders, and joints are resolved after
 * both, once the ids of their bodies can be looked up.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SixDofJoint.h"

#include <algorithm>

namespace tf {
namespace {

PhysicsPose PivotOf(const Transform& t) { return {t.position(), t.rotation()}; }

const char* KindName(JointKind k) {
    switch (k) {
        case JointKind::Hinge: return "HingeJoint";
        case JointKind::ConeTwist: return "ConeTwistJoint";
        case JointKind::SixDof: return "SixDofJoint";
    }
    return "Joint";
}

// Grows the table just far enough: slot 5 in a table of 3 entries resizes it to 6. Growth may move
// the entries, so a reference from an earlier call must not be kept across this one.
template <class E, class Id>
E& SlotOf(std::vector<E>& table, Id id) {
    if (id.slot >= table.size()) table.resize(id.slot + 1);
    return table[id.slot];
}

}  // namespace

// Every engine run gets its physics, made with the loop and hooked into its fixed step and update.
TF_ENGINE_MODULE(PhysicsModule, ModuleOrder::Physics);

// Without a running loop nothing is hooked, and Step and Interpolate run only when called by hand.
// The hooks capture this, which is why the destructor has to take them out.
PhysicsModule::PhysicsModule() : loop_(EngineLoop::current()) {
    world_.SetLayerSource(this);
    if (!loop_) return;
    stepToken_ = loop_->hooks().fixedStep.Add([this] { Step(Time::fixedDeltaTime()); });
    interpolateToken_ = loop_->hooks().update.Add([this] { Interpolate(); });
}

PhysicsModule::~PhysicsModule() {
    if (loop_) {
        loop_->hooks().fixedStep.Remove(stepToken_);
        loop_->hooks().update.Remove(interpolateToken_);
    }
    // Components that outlive the run keep no ids into it.
    for (auto& e : colliders_)
        if (e.collider) e.collider->id_ = {};
    for (auto& e : bodies_)
        if (e.rb) e.rb->id_ = {};
    for (auto& e : joints_)
        if (e.joint) e.joint->id_ = {};
}

PhysicsModule* PhysicsModule::Current() {
    EngineLoop* loop = EngineLoop::current();
    return loop ? loop->Find<PhysicsModule>() : nullptr;
}

// Reads the object's layer as it is now, not the one stored at the last push. An id with no
// component here counts as layer 0.
int PhysicsModule::LayerOf(ColliderId id) const {
    Collider* c = ColliderOf(id);
    return c ? c->gameObject()->layer() : 0;
}

// Comparing the whole id checks the generation too, so a stale id misses a newer collider in its
// slot. The empty id can equal a cleared slot 0, but the collider stored there is null.
Collider* PhysicsModule::ColliderOf(ColliderId id) const {
    if (id.slot >= colliders_.size()) return nullptr;
    const ColliderEntry& e = colliders_[id.slot];
    return e.id == id ? e.collider : nullptr;
}

Rigidbody* PhysicsModule::BodyOf(BodyId id) const {
    if (id.slot >= bodies_.size()) return nullptr;
    const BodyEntry& e = bodies_[id.slot];
    return e.id == id ? e.rb : nullptr;
}

// ---- colliders ----------------------------------------------------------------------------------------

BodyId PhysicsModule::FindBody(const Collider& c) const {
    // The nearest Rigidbody wins, starting at the collider's own object. One that is not in the
    // world has an empty id and is passed over, so the search goes on to the parents.
    for (Transform* t = c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->id_) return rb->id_;
    return {};
}

ColliderDesc PhysicsModule::DescOf(Collider& c) const {
    const Transform& t = *c.transform();
    ColliderDesc d;
    d.dims = ShapeQuery::DimsOf(c, t.lossyScale());
    // The centre is a local offset, so it goes through the transform, while the scale itself
    // reaches the world only through the dims.
    d.pose = {t.TransformPoint(c.center()), t.rotation()};
    d.isTrigger = c.isTrigger();
    d.body = FindBody(c);
    d.layer = c.gameObject()->layer() & 31;
    return d;
}

void PhysicsModule::Add(Collider& c) {
    if (c.id_) return;
    ColliderDesc d = DescOf(c);
    ColliderId id = world_.CreateCollider(d);
    c.id_ = id;
    // The entry stores what was just pushed. Later syncs compare against it, so it must match the
    // desc given to the world.
    SlotOf(colliders_, id) = {&c, c.transform(), id, d.body, d.isTrigger, d.layer, c.transform()->version()};
    byLayerStale_ = true;
}

// The world and the table forget the collider before anyone is told. A nested Remove of the same
// collider from one of the calls below then stops at the empty id.
void PhysicsModule::Remove(Collider& c, bool endContacts) {
    const ColliderId id = c.id_;
    if (!id) return;
    world_.DestroyCollider(id);
    colliders_[id.slot] = {};
    c.id_ = {};
    byLayerStale_ = true;
    if (!endContacts) return;
    auto partners = world_.removedPartners();
    if (partners.empty()) return;
    // The partners hear of it now, while the collider still exists; their calls may change the world.
    std::vector<Ref<Collider>> told;
    // The partners are copied into refs first, because a call that destroys another collider makes
    // the world clear and refill this list. An id without a component here gives a null ref, which
    // the loop skips.
    for (ColliderId p : partners) told.emplace_back(ColliderOf(p));
    // A local buffer is needed here: Remove can run inside a trigger call while Deliver is still
    // walking behaviours_.
    std::vector<Ref<Behaviour>> scratch;
    Ref<Collider> self(&c);
    for (auto& partner : told)
        if (partner && partner->id_ && self && !EnterPending(*self, *partner)) DeliverTo(*partner, *self, false, scratch);
}

// Sends the whole desc again and refreshes every stored value, so the next Sync finds nothing left
// to push. The layer lists go stale only when the layer really differs.
void PhysicsModule::Changed(Collider& c) {
    if (!c.id_) return;
    ColliderEntry& e = colliders_[c.id_.slot];
    ColliderDesc d = DescOf(c);
    world_.SetCollider(c.id_, d);
    e.body = d.body;
    e.trigger = d.isTrigger;
    if (e.layer != d.layer) byLayerStale_ = true;
    e.layer = d.layer;
    e.version = c.transform()->version();
}

// Colliders under `under` (or those that moved with body `was`) find their body again.
void PhysicsModule::Reattach(Transform* under, BodyId was) {
    for (auto& e : colliders_) {
        if (!e.collider) continue;
        // With a body given, the entries recorded on that body are chosen. Otherwise it is the
        // colliders on `under` itself and on its descendants.
        if (was ? e.body != was : !(e.transform == under || e.transform->IsChildOf(under))) continue;
        BodyId now = FindBody(*e.collider);
        // A collider under the new body may still have a nearer one, and then nothing changes for
        // it. When a body left, the desc must go out in any case, since the recorded id is dead.
        if (now == e.body && !was) continue;
        Changed(*e.collider);
    }
}

// ---- bodies -------------------------------------------------------------------------------------------

namespace {
BodyDesc BodyDescOf(const Rigidbody& rb) {
    BodyDesc d;
    d.mass = rb.mass();
    d.drag = rb.drag();
    d.angularDrag = rb.angularDrag();
    d.useGravity = rb.useGravity();
    d.isKinematic = rb.isKinematic();
    d.sleepThreshold = rb.sleepThreshold();
    return d;
}
}  // namespace

// The start velocities are handed over once, at creation. The entry takes the transform's version
// together with the pose just sent, so the next Sync does not push it again as a teleport.
void PhysicsModule::Add(Rigidbody& rb) {
    if (rb.id_) return;
    Transform* t = rb.transform();
    const PhysicsPose pose = PivotOf(*t);
    BodyId id = world_.CreateBody(BodyDescOf(rb), pose, rb.velocity_, rb.angularVelocity_);
    rb.id_ = id;
    BodyEntry& e = SlotOf(bodies_, id);
    e = {};
    e.rb = &rb;
    e.transform = t;
    e.id = id;
    e.version = t->version();
    e.previous = e.current = pose;
    // Must come after rb.id_ is set, because FindBody ignores a Rigidbody whose id is empty.
    Reattach(t, {});
    jointsPending_ = true;
    // Any joint may name this body as its own or its connected one, so all are looked at again.
    // ResolveJoint leaves those whose two ids stayed the same alone.
    for (auto& j : joints_) j.pushed = false;
}

void PhysicsModule::Remove(Rigidbody& rb) {
    const BodyId id = rb.id_;
    if (!id) return;
    world_.DestroyBody(id);
    bodies_[id.slot] = {};
    // Cleared before Reattach, so that the search for a new body passes this one over and finds a
    // parent's body or none.
    rb.id_ = {};
    rb.velocity_ = rb.angularVelocity_ = Vector3(0);
    Reattach(nullptr, id);
    jointsPending_ = true;
    for (auto& j : joints_) j.pushed = false;
}

void PhysicsModule::Changed(Rigidbody& rb) {
    if (rb.id_) world_.SetBody(rb.id_, BodyDescOf(rb));
}

// ---- joints -------------------------------------------------------------------------------------------

void PhysicsModule::Add(Joint& j) {
    if (j.id_) return;
    JointId id = world_.CreateJoint(JointDesc{});  // no bodies yet: connects once resolved
    j.id_ = id;
    JointEntry& e = SlotOf(joints_, id);
    e = {};
    e.joint = &j;
    e.id = id;
    // Forces the first push. A joint still waiting for its connected body resolves to two empty
    // ids, which equal the entry's defaults and would otherwise look like no change.
    e.fieldsChanged = true;
    jointsPending_ = true;
}

void PhysicsModule::Remove(Joint& j) {
    if (!j.id_) return;
    world_.DestroyJoint(j.id_);
    joints_[j.id_.slot] = {};
    j.id_ = {};
}

void PhysicsModule::Changed(Joint& j, bool keepRestPose) {
    if (!j.id_) return;
    JointEntry& e = joints_[j.id_.slot];
    e.pushed = false;
    e.fieldsChanged = true;
    // One change that gives up the rest pose counts until the next push: false followed by true
    // still leaves false.
    e.keepRest = e.keepRest && keepRestPose;
    e.reported = false;
    jointsPending_ = true;
}

// The drive goes straight to the world without marking the joint for another push, so a target can
// change often without the whole desc being sent again.
void PhysicsModule::DriveChanged(Joint& j) {
    if (!j.id_ || j.kind() != JointKind::SixDof) return;
    auto& s = static_cast<SixDofJoint&>(j);
    world_.SetJointDrive(j.id_, {s.driveStiffness(), s.driveDamping(), s.targetRotation()});
}

// Turns the component's fields into a desc and sends it only if the fields or one of the body ids
// changed. On the error path the entry stays unpushed and is tried again when some joint or body
// change sets jointsPending_, while `reported` keeps the message from repeating.
void PhysicsModule::ResolveJoint(JointEntry& e) {
    Joint& jt = *e.joint;
    auto* own = jt.GetComponent<Rigidbody>();
    Rigidbody* other = jt.connectedBody();
    if (!own || other == own) {
        if (!e.reported)
            Log::Errorf("[Physics] {} on \"{}\" needs a Rigidbody on its own object, other than its "
                        "connected body",
                        KindName(jt.kind()), jt.gameObject()->name());
        e.reported = true;
        return;
    }
    JointDesc d;
    d.kind = jt.kind();
    // A connected body out of the world holds nothing: the joint waits for it.
    d.a = other && !other->id_ ? BodyId{} : own->id_;
    // No connected body leaves only b empty. A connected body that is out of the world empties a
    // as well, which tells the waiting joint from the one without a partner.
    d.b = other ? other->id_ : BodyId{};
    const Transform& ta = *own->transform();
    // The anchor goes to world space and back by rotation and position only, so the object's scale
    // stays in it: at scale 2 an anchor of (1, 0, 0) becomes (2, 0, 0).
    d.anchor = Quaternion::Inverse(ta.rotation()) * (ta.TransformPoint(jt.anchor()) - ta.position());
    d.axis = jt.axis();
    d.secondaryAxis = jt.secondaryAxis();
    d.enableCollision = jt.enableCollision();
    switch (jt.kind()) {
        case JointKind::Hinge: {
            auto& h = static_cast<HingeJoint&>(jt);
            d.useLimits = h.useLimits();
            d.limitMin = h.limitMin();
            d.limitMax = h.limitMax();
            break;
        }
        case JointKind::ConeTwist: {
            auto& c = static_cast<ConeTwistJoint&>(jt);
            d.swingLimitY = c.swingLimitY();
            d.swingLimitZ = c.swingLimitZ();
            d.twistLimit = c.twistLimit();
            break;
        }
        case JointKind::SixDof: {
            auto& s = static_cast<SixDofJoint&>(jt);
            d.linearLower = s.linearLowerLimit();
            d.linearUpper = s.linearUpperLimit();
            d.angularLower = s.angularLowerLimit();
            d.angularUpper = s.angularUpperLimit();
            d.drive = {s.driveStiffness(), s.driveDamping(), s.targetRotation()};
            break;
        }
    }
    e.pushed = true;
    // Another body came or went: a joint whose own bodies stayed keeps its constraint (and sleep).
    if (!e.fieldsChanged && d.a == e.a && d.b == e.b) return;
    world_.SetJoint(e.id, d, e.keepRest);
    e.a = d.a;
    e.b = d.b;
    e.fieldsChanged = false;
    e.keepRest = true;
}

void PhysicsModule::ResolveJoints() {
    if (!jointsPending_) return;
    // Cleared before the walk, so a joint that cannot be resolved does not make every later Sync
    // go through the table again.
    jointsPending_ = false;
    for (auto& e : joints_)
        if (e.joint && !e.pushed) ResolveJoint(e);
}

// ---- the frame ----------------------------------------------------------------------------------------

void PhysicsModule::PushBody(BodyEntry& e) {
    e.version = e.transform->version();
    const PhysicsPose pose = PivotOf(*e.transform);
    world_.SetBodyPose(e.id, pose);
    e.previous = e.current = pose;  // a teleport is not interpolated
    // No longer counted as moving, so Interpolate leaves the transform where its owner put it.
    e.moving = false;
}

void PhysicsModule::PushCollider(ColliderEntry& e) {
    e.version = e.transform->version();
    const Collider& c = *e.collider;
    const Transform& t = *e.transform;
    world_.SetColliderPose(e.id, {t.TransformPoint(c.center()), t.rotation()}, ShapeQuery::DimsOf(c, t.lossyScale()));
}

// Each part is guarded by a counter, so a call with nothing changed costs a few comparisons.
// Layers come before poses because Changed sends a full desc and brings the entry's version up to
// date.
void PhysicsModule::Sync(int layerMask) {
    if (const std::uint64_t v = LayerMask::version(); v != seenLayerVersion_) {
        seenLayerVersion_ = v;
        world_.SetLayerCollisions(LayerMask::CollisionMasks());
    }
    if (const std::uint64_t changes = GameObject::layerChanges(); changes != seenLayerChanges_) {
        seenLayerChanges_ = changes;
        for (auto& e : colliders_)
            if (e.collider && (e.collider->gameObject()->layer() & 31) != e.layer) Changed(*e.collider);
    }
    if (Transform::globalVersion() != seenGlobalVersion_) {
        const std::uint64_t global = Transform::globalVersion();
        // Bodies go first because the world measures a solid against its body's pivot. Pushed the
        // other way round, a collider that merely rode along would seem to have moved on its body
        // and force a rebuild.
        for (auto& e : bodies_)
            if (e.rb && e.transform->version() != e.version) PushBody(e);
        const auto mask = static_cast<std::uint32_t>(layerMask);
        // When the mask covers every layer in use and the lists are fresh, one plain walk does the
        // work and the global version can be marked as seen.
        if ((mask & layersInUse_) == layersInUse_ && !byLayerStale_) {
            for (auto& e : colliders_)
                if (e.collider && e.transform->version() != e.version) PushCollider(e);
            seenGlobalVersion_ = global;
        } else {
            if (byLayerStale_) {
                byLayerStale_ = false;
                layersInUse_ = 0;
                for (auto& list : byLayer_) list.clear();
                for (std::size_t i = 0; i < colliders_.size(); ++i) {
                    if (!colliders_[i].collider) continue;
                    const int layer = colliders_[i].layer & 31;
                    byLayer_[static_cast<std::size_t>(layer)].push_back(static_cast<std::uint32_t>(i));
                    layersInUse_ |= 1u << layer;
                }
            }
            // Takes the lowest set bit each round. A mask of 0b1010 with layers 0b0110 in use
            // leaves 0b0010, so only the list of layer 1 is walked.
            for (std::uint32_t bits = mask & layersInUse_; bits; bits &= bits - 1)
                for (std::uint32_t slot : byLayer_[static_cast<std::size_t>(__builtin_ctz(bits))]) {
                    ColliderEntry& e = colliders_[slot];
                    if (e.collider && e.transform->version() != e.version) PushCollider(e);
                }
            // Colliders of the other layers wait for a full sync.
            if ((mask & layersInUse_) == layersInUse_) seenGlobalVersion_ = global;
        }
    }
    ResolveJoints();
    // Runs even when no transform moved, since added, changed or removed components may still wait
    // to be built.
    world_.Flush();
}

// Leaves seenGlobalVersion_ alone on purpose, so the next Sync still finds the body's colliders
// and everything else that moved. Changed layer masks or waiting joints need the full Sync at
// once.
void PhysicsModule::SyncBody(const Rigidbody& rb) {
    if (LayerMask::version() != seenLayerVersion_ || jointsPending_) return Sync();
    if (rb.id_.slot < bodies_.size()) {
        BodyEntry& e = bodies_[rb.id_.slot];
        if (e.id == rb.id_ && e.transform->version() != e.version) PushBody(e);
    }
    world_.Flush();
}

void PhysicsModule::Step(float seconds) {
    // Written as a negated test so that NaN is refused along with zero and negative times.
    if (!(seconds > 0)) return;
    Sync();
    world_.Step(seconds);
    // Counted before WriteBack, which stamps entries with this number to tell the bodies written
    // in this step from the others.
    ++steps_;
    WriteBack();
    Deliver();
}

void PhysicsModule::WriteBack() {
    auto moved = world_.movedBodies();
    writeOrder_.clear();
    bool nested = false;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (moved[i].body.slot >= bodies_.size()) continue;  // a body of the world's own users (ragdolls)
        const BodyEntry& e = bodies_[moved[i].body.slot];
        if (e.id != moved[i].body) continue;
        int depth = 0;
        for (Transform* t = e.transform->parent(); t; t = t->parent()) ++depth;
        // Sorting is needed only if the depths differ, because bodies at one depth cannot be
        // parents of each other. Depths 0, 0, 2 set the flag; 1, 1, 1 do not.
        nested = nested || (!writeOrder_.empty() && depth != writeOrder_.front().first);
        writeOrder_.emplace_back(depth, i);
    }
    // Parents first, so that a child body's pose is not moved again by its parent's.
    if (nested) std::sort(writeOrder_.begin(), writeOrder_.end());
    for (auto [depth, i] : writeOrder_) {
        BodyEntry& e = bodies_[moved[i].body.slot];
        const PhysicsPose& p = moved[i].pivot;
        e.transform->SetPositionAndRotation(p.position, p.rotation);
        e.previous = e.current;
        e.current = p;
        e.moving = true;
        e.writtenStep = steps_;
    }
    bool written = !writeOrder_.empty();
    for (auto& e : bodies_) {
        if (!e.rb) continue;
        if (e.writtenStep == steps_) {
            // Read only after all poses are written. It marks the move as the module's own;
            // otherwise the next Sync would push it back as a teleport and stop the interpolation.
            e.version = e.transform->version();
        } else if (e.moving) {
            // It stopped (asleep, kinematic): an interpolated transform goes to where the body is.
            e.moving = false;
            e.previous = e.current;
            if (e.rb->interpolation() == RigidbodyInterpolation::Interpolate && e.transform->version() == e.version) {
                e.transform->SetPositionAndRotation(e.current.position, e.current.rotation);
                e.version = e.transform->version();
                e.writtenStep = steps_;
                written = true;
            }
        }
    }
    // The solids of a written body moved with it, as the world knows; its triggers follow it now.
    if (!written) return;
    for (auto& e : colliders_) {
        if (!e.collider || !e.body || bodies_[e.body.slot].id != e.body || bodies_[e.body.slot].writtenStep != steps_)
            continue;
        // A trigger is an object of its own in the world and does not follow the body's shape, so
        // its pose is sent here, before the trigger calls go out.
        if (e.trigger && e.transform->version() != e.version) {
            const Transform& t = *e.transform;
            world_.SetColliderPose(e.id, {t.TransformPoint(e.collider->center()), t.rotation()},
                                   ShapeQuery::DimsOf(*e.collider, t.lossyScale()));
        }
        e.version = e.transform->version();
    }
}

void PhysicsModule::Interpolate() {
    const float dt = Time::fixedDeltaTime();
    if (!(dt > 0)) return;
    const Time::State& s = Time::state();
    // With a fixed step of 0.02, a fixed time of 1.00 and a time of 1.015, alpha is 0.75: three
    // quarters of the way from the previous pose to the current one.
    const float alpha = std::clamp(static_cast<float>((s.time - s.fixedTime) / dt), 0.f, 1.f);
    // A new number for each call, starting at 1 while entries start at 0, so the collider walk
    // below can pick out the bodies placed just now.
    const int mark = ++interpolations_;
    bool any = false;
    for (auto& e : bodies_) {
        if (!e.rb || !e.moving || e.rb->interpolation() != RigidbodyInterpolation::Interpolate) continue;
        if (e.transform->version() != e.version) continue;  // moved by its owner since: that wins
        const Vector3 p = glm::mix(e.previous.position, e.current.position, alpha);
        const Quaternion q = Quaternion::Slerp(e.previous.rotation, e.current.rotation, alpha);
        e.transform->SetPositionAndRotation(p, q);
        // Recorded so that Sync does not take the blended pose for a teleport and push it over the
        // stepped one.
        e.version = e.transform->version();
        e.shown = mark;
        any = true;
    }
    if (!any) return;
    // Their colliders moved with them: nothing to tell the world, which keeps the stepped poses.
    for (auto& e : colliders_)
        if (e.collider && e.body && bodies_[e.body.slot].id == e.body && bodies_[e.body.slot].shown == mark)
            e.version = e.transform->version();
}

// ---- trigger calls ------------------------------------------------------------------------------------

void PhysicsModule::Deliver() {
    auto events = world_.triggerEvents();
    if (events.empty()) return;
    calls_.clear();
    for (const TriggerEvent& e : events) {
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        // The pairs are kept as refs before any call goes out, and pairs with a collider that has
        // no component here are dropped.
        if (a && b) calls_.push_back({a, b, e.began});
    }
    // Calls may add colliders, remove them and step nothing: the list is this step's alone.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        Call c = calls_[i];
        delivering_ = static_cast<int>(i);
        secondHalf_ = false;
        // Checked again before each half, since the calls of the first half may remove or destroy
        // either collider.
        if (c.self && c.other && c.self->id_ && c.other->id_) DeliverTo(*c.self, *c.other, c.enter, behaviours_);
        secondHalf_ = true;
        if (c.self && c.other && c.self->id_ && c.other->id_) DeliverTo(*c.other, *c.self, c.enter, behaviours_);
    }
    delivering_ = -1;
}

// While the step's calls go out, a collider may leave before `partner` heard that their contact began:
// then the partner hears nothing of it at all.
bool PhysicsModule::EnterPending(const Collider& leaving, const Collider& partner) const {
    if (delivering_ < 0) return false;
    for (std::size_t k = static_cast<std::size_t>(delivering_); k < calls_.size(); ++k) {
        const Call& c = calls_[k];
        if (!c.enter) continue;
        // `first` means the partner hears in the first half of the call, `second` in the second
        // half.
        const bool first = c.self == &partner && c.other == &leaving;
        const bool second = c.other == &partner && c.self == &leaving;
        if (!first && !second) continue;
        if (static_cast<int>(k) > delivering_) return true;
        // For the call going out now, a partner in the first half is already being told, so it
        // gets its exit. One in the second half is still waiting as long as the first half runs:
        // if A leaves during its own enter call, B hears neither enter nor exit.
        return second && !secondHalf_;
    }
    return false;
}

void PhysicsModule::DeliverTo(Collider& self, Collider& other, bool enter, std::vector<Ref<Behaviour>>& scratch) {
    Ref<Collider> otherRef(&other);
    Ref<GameObject> targets[2] = {self.gameObject(), nullptr};
    // The body's object is added only when it differs from the collider's, so its behaviours are
    // not called twice.
    if (Rigidbody* rb = BodyOf(colliders_[self.id_.slot].body); rb && rb->gameObject() != self.gameObject())
        targets[1] = rb->gameObject();
    for (auto& g : targets) {
        if (!g || !g->activeInHierarchy()) continue;
        scratch.clear();
        // The behaviours are listed before the first call, because a call may add or destroy
        // components. Each ref and both objects are then checked again before every call.
        g->ForEachBehaviour([&](Behaviour& b) { scratch.emplace_back(&b); });
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            Behaviour* b = scratch[i].get();
            if (!b || !otherRef || !g || !g->activeInHierarchy()) continue;
            if (enter)
                b->OnTriggerEnter(*otherRef);
            else
                b->OnTriggerExit(*otherRef);
        }
    }
}

}  // namespace tf
