#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(Collider, "Collider");

Collider::~Collider() {
    // Objects torn down without their hooks still leave the world.
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Remove(*this);
}

void Collider::OnEnable() {
    if (auto* w = PhysicsWorld::Instance()) w->Add(*this);
}

void Collider::OnDisable() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Remove(*this);
}

void Collider::ShapeChanged() {
    if (rec_)
        if (auto* w = PhysicsWorld::Existing()) w->Changed(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    auto* w = rec_ ? PhysicsWorld::Existing() : nullptr;
    return w ? w->AttachedBody(*this) : nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    auto* w = rec_ ? PhysicsWorld::Existing() : nullptr;
    if (!w) return std::nullopt;
    return w->RaycastOne(*this, ray, maxDistance);
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace tf
