/*
 * Keeps a body's settings on the component and passes motion, forces and sleep on to its record in
 * the physics world. With an id and a current module the world answers; otherwise reads fall back
 * to the component or its transform, and forces are dropped. OnEnable asks the module to add the
 * body, OnDisable and the destructor to remove it. Calls that depend on the pose sync with the
 * module before they touch the record.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(Rigidbody, "Rigidbody");

namespace {
// The module while the body is in its world.
PhysicsModule* ModuleOf(BodyId id) { return id ? PhysicsModule::Current() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() {
    if (auto* m = ModuleOf(id_)) m->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (auto* m = PhysicsModule::Current()) m->Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* m = ModuleOf(id_)) m->Remove(*this);
}

void Rigidbody::Changed() {
    if (auto* m = ModuleOf(id_)) m->Changed(*this);
}

// The visitor reaches the fields directly, past the setters and their clamps, so one Changed
// afterwards pushes whatever it may have written.
void Rigidbody::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    Changed();
}

// Written as mass > 0 so that NaN also ends up as the tiny positive mass.
void Rigidbody::SetMass(float mass) {
    mass_ = mass > 0 ? mass : 1e-7f;
    Changed();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    Changed();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    Changed();
}
void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Changed();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}
void Rigidbody::SetSleepThreshold(float threshold) {
    sleepThreshold_ = threshold < 0 ? 0 : threshold;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    auto* m = ModuleOf(id_);
    return m ? m->world().Velocity(id_) : velocity_;
}
// Stored even without a record, so a velocity set while the body is out of the world is kept for
// when it enters.
void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (auto* m = ModuleOf(id_)) m->world().SetVelocity(id_, v);
}
Vector3 Rigidbody::angularVelocity() const {
    auto* m = ModuleOf(id_);
    return m ? m->world().AngularVelocity(id_) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (auto* m = ModuleOf(id_)) m->world().SetAngularVelocity(id_, w);
}

// Syncs first, so a transform moved since the last step is already in the pose that is read.
Vector3 Rigidbody::position() const {
    auto* m = ModuleOf(id_);
    if (!m) return transform()->position();
    m->SyncBody(*this);
    return m->world().BodyPose(id_).position;
}
Quaternion Rigidbody::rotation() const {
    auto* m = ModuleOf(id_);
    if (!m) return transform()->rotation();
    m->SyncBody(*this);
    return m->world().BodyPose(id_).rotation;
}
// Without a record this is the transform's position, not the volume-weighted centre of the
// colliders.
Vector3 Rigidbody::worldCenterOfMass() const {
    auto* m = ModuleOf(id_);
    if (!m) return transform()->position();
    m->Sync();
    return m->world().BodyCenterOfMass(id_);
}

// The transform must be set before the sync, which carries its new pose into the world.
void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    if (auto* m = ModuleOf(id_)) m->SyncBody(*this);
}
void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (auto* m = ModuleOf(id_)) m->SyncBody(*this);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (auto* m = ModuleOf(id_)) m->world().MoveBody(id_, p, std::nullopt);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    if (auto* m = ModuleOf(id_)) m->world().MoveBody(id_, std::nullopt, q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (auto* m = ModuleOf(id_)) {
        m->SyncBody(*this);
        m->world().AddForce(id_, force, mode);
    }
}
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (auto* m = ModuleOf(id_)) {
        m->Sync();
        m->world().AddForceAtPosition(id_, force, position, mode);
    }
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (auto* m = ModuleOf(id_)) {
        m->SyncBody(*this);
        m->world().AddTorque(id_, torque, mode);
    }
}

// Falloff uses the real point, direction the lowered one. With force 100, radius 8,
// upwardsModifier 3, the point at the origin and the centre at (4, 0, 0), falloff is 0.5, the
// direction (0.8, 0.6, 0) and the push (40, 30, 0).
void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!id_) return;
    Vector3 c = worldCenterOfMass();
    float distance = glm::length(c - position);
    if (radius > 0 && distance >= radius) return;
    float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
    Vector3 dir = c - (position - Vec3::up * upwardsModifier);
    float len = glm::length(dir);
    // A centre on the lowered point gives no direction, and dividing by its length would give NaN,
    // so the push goes straight up.
    dir = len > 1e-6f ? dir / len : Vec3::up;
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    auto* m = ModuleOf(id_);
    return m && m->world().IsSleeping(id_);
}
void Rigidbody::WakeUp() {
    if (auto* m = ModuleOf(id_)) m->world().WakeUp(id_);
}
void Rigidbody::Sleep() {
    if (auto* m = ModuleOf(id_)) m->world().Sleep(id_);
}

}  // namespace tf
