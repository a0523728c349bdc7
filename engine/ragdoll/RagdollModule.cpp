/*
 * Builds and runs the physics bodies of humanoid puppets, kept in slots that are reused under a
 * new generation number. Create fits a shape and a joint to each bone of the rig in its current
 * pose, and Build makes the bodies from that record whenever the mode needs them. Each frame,
 * after animation, Posed reads the animated bones as targets, then either writes the bodies' poses
 * onto the bones or moves kinematic bodies to the targets. Each fixed step, Drive records the body
 * poses and applies the forces that pull the bodies toward those targets.
 */
#include "engine/ragdoll/RagdollModule.h"

#include "engine/animation/AnimationModule.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tf {

TF_ENGINE_MODULE(RagdollModule, ModuleOrder::Ragdoll);

namespace {

// Depth-first search that includes `t` itself; with duplicate names the first one met wins, and
// null means no match.
Transform* FindBone(Transform* t, std::string_view name) {
    if (t->gameObject()->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* found = FindBone(t->GetChild(i), name)) return found;
    return nullptr;
}

// The pose `local` in the frame of `frame` (rigid: position and rotation only).
PhysicsPose Compose(const PhysicsPose& frame, const PhysicsPose& local) {
    return {frame.position + frame.rotation * local.position, frame.rotation * local.rotation};
}
// The inverse of Compose: composing `frame` with the result gives `world` back.
PhysicsPose Relative(const PhysicsPose& frame, const PhysicsPose& world) {
    const Quaternion inv = Quaternion::Inverse(frame.rotation);
    return {inv * (world.position - frame.position), inv * world.rotation};
}
PhysicsPose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// The rotation taking `from` to `to` as a vector: axis times angle in radians, the short way round.
Vector3 RotationVector(const Quaternion& from, const Quaternion& to) {
    Quaternion e = to * Quaternion::Inverse(from);
    // A quaternion and its negative are the same rotation; keeping w positive picks the angle of
    // at most 180 degrees. A turn of 270 degrees has w = -0.71, and flipped it becomes 90 degrees
    // about the opposite axis.
    if (e.w < 0) e = Quaternion(-e.w, -e.x, -e.y, -e.z);
    const Vector3 v(e.x, e.y, e.z);
    const float s = glm::length(v);
    // For a tiny angle the sine of its half is about the half itself, so twice the vector part is
    // the answer and the division by a near-zero length is avoided.
    if (s < 1e-6f) return 2.f * v;
    return v * (2.f * std::atan2(s, e.w) / s);
}

// Moments of inertia about the shape's own axes, as if solid. A box with half extents of 0.5 and
// mass 12 gives (1 + 1) * 12 / 12 = 2 on each axis.
Vector3 PrincipalInertia(const ShapeDims& d, float m) {
    switch (d.kind) {
        case ColliderShape::Box: {
            const Vector3 f = d.half * 2.f, q = f * f;
            return Vector3(q.y + q.z, q.x + q.z, q.x + q.y) * (m / 12.f);
        }
        case ColliderShape::Sphere: return Vector3(0.4f * m * d.radius * d.radius);
        // Approximated as a cylinder as long as the whole capsule, caps included. Its length runs
        // along y, which matches the axis that Create sets.
        case ColliderShape::Capsule: {
            const float r2 = d.radius * d.radius, l = 2 * (d.halfHeight + d.radius);
            const float across = m * (3 * r2 + l * l) / 12.f;
            return Vector3(across, 0.5f * m * r2, across);
        }
    }
    return Vector3(m);
}

}  // namespace

RagdollModule::RagdollModule() : loop_(EngineLoop::current()) {
    // Slot 0 stays unused, so the first puppet gets slot 1.
    puppets_.resize(1);
    if (!loop_) return;
    if (auto* physics = loop_->Find<PhysicsModule>()) world_ = &physics->world();
    // After the physics module's own step handler: forces are for the coming step.
    stepToken_ = loop_->hooks().fixedStep.Add([this] { Drive(); });
    animation_ = loop_->Find<AnimationModule>();
    // Targets must be read from finished animation poses, so the animation module's own event is
    // preferred; without that module the loop's animation hook stands in.
    if (animation_)
        posedToken_ = animation_->posed.Add([this] { Posed(Time::deltaTime()); });
    else
        posedToken_ = loop_->hooks().animation.Add([this] { Posed(Time::deltaTime()); });
}

RagdollModule::~RagdollModule() {
    // The handlers capture this object, so they are removed from the same event they were added to
    // before the puppets are torn down.
    if (loop_) {
        loop_->hooks().fixedStep.Remove(stepToken_);
        if (animation_) animation_->posed.Remove(posedToken_);
        else loop_->hooks().animation.Remove(posedToken_);
    }
    for (Puppet& p : puppets_)
        if (p.alive) Teardown(p);
}

RagdollModule* RagdollModule::Current() { return Engine::Find<RagdollModule>(); }

// Gives null for an empty id, a slot out of range, a destroyed puppet or an older generation. If a
// slot was freed at generation 3 and reused, its puppet has generation 4 and the old id no longer
// matches.
RagdollModule::Puppet* RagdollModule::Find(PuppetId id) {
    if (!id || id.slot >= puppets_.size()) return nullptr;
    Puppet& p = puppets_[id.slot];
    return p.alive && p.generation == id.generation ? &p : nullptr;
}
const RagdollModule::Puppet* RagdollModule::Find(PuppetId id) const { return const_cast<RagdollModule*>(this)->Find(id); }
bool RagdollModule::IsValid(PuppetId id) const { return Find(id) != nullptr; }

PuppetId RagdollModule::Create(Transform* root, const PuppetSettings& settings) {
    if (!root) return {};
    if (!world_) {
        Log::Errorf("Puppet on '{}': the physics module is not running", root->gameObject()->name());
        return {};
    }
    const auto defs = PuppetRig::Humanoid();
    std::array<Transform*, PuppetRig::kMuscleCount> bones{}, ends{};
    // Every bone is looked up before a slot is taken, so a missing bone fails with nothing to
    // undo.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        bones[i] = FindBone(root, defs[i].bone);
        ends[i] = defs[i].endBone ? FindBone(root, defs[i].endBone) : nullptr;
        if (!bones[i] || (defs[i].endBone && !ends[i])) {
            Log::Errorf("Puppet on '{}': no bone named '{}'", root->gameObject()->name(),
                        bones[i] ? defs[i].endBone : defs[i].bone);
            return {};
        }
    }
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(puppets_.size());
        puppets_.emplace_back();
    }
    Puppet& p = puppets_[slot];
    // The generation survives the reset of the record, which is what makes ids of the slot's
    // earlier puppets fail in Find.
    const std::uint32_t generation = p.generation + 1;
    p = Puppet{};
    p.generation = generation;
    p.alive = true;
    p.root = root;
    p.settings = settings;
    // One group per slot, clear of small groups other users may pick.
    p.group = (1 << 20) + static_cast<int>(slot);

    // Shapes fitted to the bones in their current pose, in world units.
    const PhysicsPose rootPose = WorldPose(*root);
    // Only the hips' x scale is read, so the armature is expected to be scaled evenly.
    const float scale = bones[0]->lossyScale().x;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const PuppetMuscleDef& d = defs[i];
        Muscle& m = p.muscles[i];
        m.bone = bones[i];
        m.parent = d.parent;
        m.mass = d.massShare * settings.mass;
        const PhysicsPose bone = WorldPose(*bones[i]);
        // Without an end bone the shape keeps the bone's rotation and sits at the scaled offset:
        // the head's 0.21 becomes 0.42 under a scale of 2.
        PhysicsPose pivot{bone.position + bone.rotation * (d.offset * scale), bone.rotation};
        ShapeDims dims{d.shape};
        if (ends[i]) {
            Vector3 a = bone.position, b = ends[i]->position();
            Vector3 dir = b - a;
            float len = glm::length(dir);
            // Bones at the same spot give no direction, so up is used instead of dividing by zero.
            dir = len > 1e-6f ? dir / len : Vec3::up;
            len += d.extend * scale;
            // The centre lies halfway along the extended length, and the bone's up axis is turned
            // onto the bone's direction. A forearm 0.25 long with 0.07 added is 0.32 long, centred
            // 0.16 from the elbow.
            pivot = {a + dir * (0.5f * len), Quaternion::FromToRotation(bone.rotation * Vec3::up, dir) * bone.rotation};
            if (d.shape == ColliderShape::Box) {
                dims.half = Vector3(d.half.x * scale, 0.5f * len, d.half.z * scale);
            } else {
                dims.radius = d.radius * scale;
                // The half height leaves out the round caps: length 0.32 and radius 0.05 give
                // 0.11. The minimum keeps a very short bone from getting a zero or negative size.
                dims.halfHeight = std::max(0.01f, 0.5f * len - dims.radius);
                dims.axis = 1;
            }
        } else {
            dims.half = d.half * scale;
            dims.radius = d.radius * scale;
        }
        m.dims = dims;
        m.inertia = PrincipalInertia(dims, m.mass);
        // The shape's pose in the bone's frame: ReadTargets uses it to go from bone to body, and
        // WriteBones to go back.
        m.offset = Relative(bone, pivot);
        // The same pose in the root's frame, from which Build can recreate the rest pose wherever
        // the character stands later.
        m.rest = Relative(rootPose, pivot);
        m.target = pivot;
        // The joint sits at the bone's origin with the bone's right and up as its axes, all
        // expressed in the body's frame because the shape's centre and rotation differ from the
        // bone's. The hips have no parent and get no joint.
        if (d.parent >= 0) {
            JointDesc& j = m.joint0;
            j.kind = JointKind::SixDof;
            const Quaternion inv = Quaternion::Inverse(pivot.rotation);
            j.anchor = inv * (bone.position - pivot.position);
            j.axis = inv * (bone.rotation * Vec3::right);
            j.secondaryAxis = inv * (bone.rotation * Vec3::up);
            j.angularLower = -d.limits;
            j.angularUpper = d.limits;
        }
    }
    Build(p);
    return {slot, generation};
}

// Does nothing when the bodies exist or the mode is Disabled, so callers set the mode first.
void RagdollModule::Build(Puppet& p) {
    if (p.built || p.mode == PuppetMode::Disabled) return;
    // Made in the rest pose, so that the joints' limits count from it, then moved onto the target.
    const PhysicsPose rootPose = WorldPose(*p.root);
    const bool dynamic = Dynamic(p);
    for (Muscle& m : p.muscles) {
        const PhysicsPose pivot = Compose(rootPose, m.rest);
        m.body = world_->CreateBody(DescOf(p, m), pivot);
        m.collider = world_->CreateCollider({m.dims, pivot, false, m.body});
    }
    for (Muscle& m : p.muscles) {
        if (m.parent < 0) continue;
        JointDesc j = m.joint0;
        j.solverIterations = p.settings.solverIterations;
        j.a = m.body;
        j.b = p.muscles[static_cast<std::size_t>(m.parent)].body;
        m.joint = world_->CreateJoint(j);
    }
    world_->Flush();
    for (Muscle& m : p.muscles) {
        world_->SetBodyPose(m.body, m.target);
        if (dynamic) world_->SetVelocity(m.body, m.targetVelocity);
        // Both ends of the interpolation start at the target, so the bones don't sweep in from an
        // older pose.
        m.previous = m.current = m.target;
    }
    p.built = true;
}

// The record keeps its shapes, weights and rest pose, so Build can make the bodies again. The
// handles are cleared, so MuscleBody returns an empty id meanwhile.
void RagdollModule::Teardown(Puppet& p) {
    if (!p.built || !world_) return;
    for (Muscle& m : p.muscles) {
        if (m.joint) world_->DestroyJoint(m.joint);
        world_->DestroyCollider(m.collider);
        world_->DestroyBody(m.body);
        m.joint = {};
        m.collider = {};
        m.body = {};
    }
    p.built = false;
}

// A stale or repeated id is ignored, so a slot can't enter the free list twice.
void RagdollModule::Destroy(PuppetId id) {
    Puppet* p = Find(id);
    if (!p) return;
    Teardown(*p);
    p->alive = false;
    p->root = nullptr;
    free_.push_back(id.slot);
}

BodyDesc RagdollModule::DescOf(const Puppet& p, const Muscle& m) const {
    BodyDesc desc;
    desc.mass = m.mass;
    desc.drag = 0.05f;
    desc.angularDrag = 2.f;
    desc.isKinematic = !Dynamic(p);
    desc.sleepThreshold = p.settings.sleepThreshold;
    desc.selfCollisionGroup = p.group;
    return desc;
}

// Kinematic bodies that become dynamic leave with the animation's speed.
void RagdollModule::Rekind(Puppet& p) {
    const bool dynamic = Dynamic(p);
    for (Muscle& m : p.muscles) {
        world_->SetBody(m.body, DescOf(p, m));
        if (dynamic) world_->SetVelocity(m.body, m.targetVelocity);
        // Drive skips kinematic puppets, so these poses may be old; restarting both from the
        // body's real pose keeps the bones from jumping.
        m.previous = m.current = world_->BodyPose(m.body);
    }
}

void RagdollModule::SetMode(PuppetId id, PuppetMode mode) {
    Puppet* p = Find(id);
    if (!p || p->mode == mode) return;
    // Read before the mode changes, since the bodies need switching only if the answer differs
    // afterwards.
    const bool wasDynamic = Dynamic(*p);
    p->mode = mode;
    if (mode == PuppetMode::Disabled) {
        Teardown(*p);
        return;
    }
    if (!p->built) {
        Build(*p);
        return;
    }
    if (Dynamic(*p) != wasDynamic) Rekind(*p);
}

void RagdollModule::SetState(PuppetId id, PuppetState state) {
    Puppet* p = Find(id);
    if (!p || p->state == state) return;
    const bool wasDynamic = Dynamic(*p);
    p->state = state;
    // Without bodies the state is only stored, and a later Build picks the right kind of body from
    // it.
    if (p->built && Dynamic(*p) != wasDynamic) Rekind(*p);
}

void RagdollModule::SetWeights(PuppetId id, float pin, float muscle) {
    if (Puppet* p = Find(id)) {
        p->pinWeight = std::clamp(pin, 0.f, 1.f);
        p->muscleWeight = std::clamp(muscle, 0.f, 1.f);
    }
}

void RagdollModule::SetMuscleWeights(PuppetId id, int muscle, float pin, float muscleWeight) {
    Puppet* p = Find(id);
    if (!p || muscle < 0 || muscle >= PuppetRig::kMuscleCount) return;
    Muscle& m = p->muscles[static_cast<std::size_t>(muscle)];
    const float newPin = std::clamp(pin, 0.f, 1.f), newMuscle = std::clamp(muscleWeight, 0.f, 1.f);
    // Compared after clamping and before storing, so the version rises only on a real change:
    // passing 1.5 to a weight already at 1 leaves it alone.
    if (newPin != m.pinWeight || newMuscle != m.muscleWeight) ++p->weightsVersion;
    m.pinWeight = newPin;
    m.muscleWeight = newMuscle;
}

std::uint32_t RagdollModule::WeightsVersion(PuppetId id) const {
    const Puppet* p = Find(id);
    return p ? p->weightsVersion : 0;
}

float RagdollModule::MusclePinWeight(PuppetId id, int muscle) const {
    const Puppet* p = Find(id);
    return p && muscle >= 0 && muscle < PuppetRig::kMuscleCount ? p->muscles[static_cast<std::size_t>(muscle)].pinWeight : 0.f;
}
float RagdollModule::MuscleMuscleWeight(PuppetId id, int muscle) const {
    const Puppet* p = Find(id);
    return p && muscle >= 0 && muscle < PuppetRig::kMuscleCount ? p->muscles[static_cast<std::size_t>(muscle)].muscleWeight : 0.f;
}
BodyId RagdollModule::MuscleBody(PuppetId id, int muscle) const {
    const Puppet* p = Find(id);
    return p && muscle >= 0 && muscle < PuppetRig::kMuscleCount ? p->muscles[static_cast<std::size_t>(muscle)].body : BodyId{};
}
// The animated pose the muscle was last asked to follow, not where its body is.
PhysicsPose RagdollModule::Target(PuppetId id, int muscle) const {
    const Puppet* p = Find(id);
    return p && muscle >= 0 && muscle < PuppetRig::kMuscleCount ? p->muscles[static_cast<std::size_t>(muscle)].target : PhysicsPose{};
}

// ---- the frame -----------------------------------------------------------------------------------------

void RagdollModule::Drive() {
    if (!world_) return;
    for (Puppet& p : puppets_) {
        if (!p.alive || !p.built || !Dynamic(p)) continue;
        // The two buffers are shared by all puppets and hold one puppet's poses at a time, so
        // DrivePuppet must run before the next puppet fills them.
        for (std::size_t i = 0; i < p.muscles.size(); ++i) ids_[i] = p.muscles[i].body;
        world_->BodyPoses(ids_, poses_);
        // The last two steps' poses, for the bones to show between them.
        for (std::size_t i = 0; i < p.muscles.size(); ++i) {
            p.muscles[i].previous = p.muscles[i].current;
            p.muscles[i].current = poses_[i];
        }
        // Dead puppets still had their poses recorded above, so their bones can follow the limp
        // bodies. No force is applied until targets have been read once.
        if (p.haveTarget && p.state == PuppetState::Alive && p.mode == PuppetMode::Active) DrivePuppet(p);
    }
}

// Reads the bodies' poses from poses_ (Drive fills it).
void RagdollModule::DrivePuppet(Puppet& p) {
    const Vector3 gravity = world_->gravity();
    // Damping ratio below critical: these are explicit forces on a 50 Hz step.
    const float kp = p.settings.pinSpring, kd = 1.6f * std::sqrt(kp);
    // Critical damping would be twice the square root of the stiffness; 1.6 and 1.4 give ratios of
    // 0.8 and 0.7. A stiffness of 100 gets a damping of 16 for the pin and 14 for the muscle.
    const float ka = p.settings.muscleSpring, kda = 1.4f * std::sqrt(ka);
    for (std::size_t i = 0; i < p.muscles.size(); ++i) {
        const Muscle& m = p.muscles[i];
        // The puppet's weight and the muscle's multiply, so 0.5 and 0.5 give a quarter of the
        // pull, and a zero in either turns it off.
        const float pin = p.pinWeight * m.pinWeight;
        const float muscle = p.muscleWeight * m.muscleWeight;
        if (pin > 0) {
            // The body's pivot is its shape's centre, its centre of mass.
            const Vector3 pos = poses_[i].position;
            const Vector3 v = world_->Velocity(m.body);
            // The pull toward the target, and the share of its weight the pin holds up.
            const Vector3 a = pin * (kp * (m.target.position - pos) + kd * (m.targetVelocity - v) - gravity);
            // Applied as an acceleration, so heavy and light parts follow alike. At the target
            // with matching speed and a pin of 1, what remains exactly cancels gravity; a pin of
            // 0.5 holds up half the weight.
            world_->AddForce(m.body, a, ForceMode::Acceleration);
        }
        if (muscle > 0) {
            const Quaternion& rot = poses_[i].rotation;
            Quaternion desired = m.target.rotation;
            Vector3 relativeSpin = world_->AngularVelocity(m.body);
            // The hips aim at their animated world rotation. Other muscles aim relative to the
            // parent's body, so a limb keeps its animated bend even when the torso has been
            // knocked over, and only spin relative to the parent is damped.
            if (m.parent >= 0) {
                const auto pi = static_cast<std::size_t>(m.parent);
                const Muscle& parent = p.muscles[pi];
                // The animated local rotation, kept under the parent's current rotation.
                desired = poses_[pi].rotation * (Quaternion::Inverse(parent.target.rotation) * m.target.rotation);
                relativeSpin -= world_->AngularVelocity(parent.body);
            }
            const Vector3 alpha = muscle * (ka * RotationVector(rot, desired) - kda * relativeSpin);
            // Torque = I alpha in the body's principal frame; the parent takes the reaction.
            const Vector3 torque = rot * (m.inertia * (Quaternion::Inverse(rot) * alpha));
            world_->AddTorque(m.body, torque, ForceMode::Force);
            // The equal and opposite torque keeps a joint's muscle from turning the puppet as a
            // whole; only the hips' own torque comes from outside.
            if (m.parent >= 0) world_->AddTorque(p.muscles[static_cast<std::size_t>(m.parent)].body, -torque, ForceMode::Force);
        }
    }
}

void RagdollModule::ReadTargets(Puppet& p, float deltaTime) {
    for (Muscle& m : p.muscles) {
        const PhysicsPose target = Compose(WorldPose(*m.bone), m.offset);
        // Computed before the old target is overwritten: 0.02 of movement in 0.01 seconds gives a
        // speed of 2. The first read has no earlier target, and a paused frame has no time, so
        // both give zero.
        m.targetVelocity = p.haveTarget && deltaTime > 0 ? (target.position - m.target.position) / deltaTime : Vector3(0);
        m.target = target;
    }
    p.haveTarget = true;
}

void RagdollModule::ApplyKinematic(Puppet& p) {
    for (Muscle& m : p.muscles) world_->SetBodyPose(m.body, m.target);
}

void RagdollModule::WriteBones(Puppet& p) {
    // Frames come faster than steps: show the bodies between their last two steps, as interpolating
    // rigid bodies do.
    const Time::State& t = Time::state();
    const float dt = Time::fixedDeltaTime();
    // How far the frame is past the last step, as a share of a step: 0.005 seconds into a step of
    // 0.02 gives 0.25, a quarter of the way from the previous pose to the current one. What is
    // shown therefore trails the physics by up to one step.
    const float alpha = dt > 0 ? std::clamp(static_cast<float>((t.time - t.fixedTime) / dt), 0.f, 1.f) : 1.f;
    // Parents come first in the rig, so a child's bone is placed after the bones above it moved.
    for (Muscle& m : p.muscles) {
        const Vector3 position = glm::mix(m.previous.position, m.current.position, alpha);
        const Quaternion body = Quaternion::Slerp(m.previous.rotation, m.current.rotation, alpha);
        // Solves bone times offset = body for the bone: first the rotation, then the position with
        // the rotated offset taken away.
        const Quaternion rot = body * Quaternion::Inverse(m.offset.rotation);
        m.bone->SetPositionAndRotation(position - rot * m.offset.position, rot);
    }
}

void RagdollModule::Posed(float deltaTime) {
    if (!world_) return;
    for (Puppet& p : puppets_) {
        if (!p.alive || !p.built) continue;
        // Must come before WriteBones, which overwrites the animated bones with the bodies' poses;
        // read afterwards, the targets would follow the ragdoll itself.
        ReadTargets(p, deltaTime);
        if (Dynamic(p))
            WriteBones(p);
        else
            ApplyKinematic(p);
    }
}

}  // namespace tf
