#include "engine/physics/Rigidbody.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(Rigidbody, "Rigidbody");

Rigidbody::~Rigidbody() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (auto* w = PhysicsWorld::Instance()) w->Add(*this);
}

void Rigidbody::OnDisable() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Remove(*this);
}

void Rigidbody::Changed() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Changed(*this);
}

void Rigidbody::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    Changed();
}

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

namespace {
PhysicsWorld* WorldOf(const BodyRec* rec) { return rec ? PhysicsWorld::Existing() : nullptr; }
}  // namespace

Vector3 Rigidbody::velocity() const {
    auto* w = WorldOf(rec_);
    return w ? w->BodyVelocity(*this, false) : velocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
    if (auto* w = WorldOf(rec_))
        w->SetBodyVelocity(*this, v, false);
    else
        velocity_ = v;
}
Vector3 Rigidbody::angularVelocity() const {
    auto* w = WorldOf(rec_);
    return w ? w->BodyVelocity(*this, true) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (auto* w = WorldOf(rec_))
        w->SetBodyVelocity(*this, v, true);
    else
        angularVelocity_ = v;
}

Vector3 Rigidbody::position() const {
    Vector3 p = transform()->position();
    if (auto* w = WorldOf(rec_)) w->BodyPose(*this, &p, nullptr, nullptr);
    return p;
}
Quaternion Rigidbody::rotation() const {
    Quaternion q = transform()->rotation();
    if (auto* w = WorldOf(rec_)) w->BodyPose(*this, nullptr, &q, nullptr);
    return q;
}
Vector3 Rigidbody::worldCenterOfMass() const {
    Vector3 c = transform()->position();
    if (auto* w = WorldOf(rec_)) w->BodyPose(*this, nullptr, nullptr, &c);
    return c;
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    if (auto* w = WorldOf(rec_)) w->TeleportBody(*this);
}
void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (auto* w = WorldOf(rec_)) w->TeleportBody(*this);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (auto* w = WorldOf(rec_)) w->MoveBody(*this, &p, nullptr);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    if (auto* w = WorldOf(rec_)) w->MoveBody(*this, nullptr, &q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (auto* w = WorldOf(rec_)) w->ApplyForce(*this, force, nullptr, mode);
}
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (auto* w = WorldOf(rec_)) w->ApplyForce(*this, force, &position, mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (auto* w = WorldOf(rec_)) w->ApplyTorque(*this, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!rec_) return;
    Vector3 c = worldCenterOfMass();
    float distance = glm::length(c - position);
    if (radius > 0 && distance >= radius) return;
    float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
    Vector3 dir = c - (position - Vec3::up * upwardsModifier);
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vec3::up;
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    auto* w = WorldOf(rec_);
    return w && w->BodySleeping(*this);
}
void Rigidbody::WakeUp() {
    if (auto* w = WorldOf(rec_)) w->SetBodySleeping(*this, false);
}
void Rigidbody::Sleep() {
    if (auto* w = WorldOf(rec_)) w->SetBodySleeping(*this, true);
}

}  // namespace tf
