/*
 * Ties a collider component to its record in the physics world. OnEnable adds the record,
 * ShapeChanged reports edits to it, and OnDisable or the destructor removes it. Outside OnEnable
 * an empty id_ means there is no record, so nothing is sent and queries come back empty.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQuery.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(Collider, "Collider");

Collider::~Collider() {
    // Objects torn down without their hooks still leave the world (telling nobody: the run is ending).
    if (id_)
        if (auto* m = PhysicsModule::Current()) m->Remove(*this, false);
}

void Collider::OnEnable() {
    if (auto* m = PhysicsModule::Current()) m->Add(*this);
}

void Collider::OnDisable() {
    if (id_)
        if (auto* m = PhysicsModule::Current()) m->Remove(*this, true);
}

void Collider::ShapeChanged() {
    if (id_)
        if (auto* m = PhysicsModule::Current()) m->Changed(*this);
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
    auto* m = id_ ? PhysicsModule::Current() : nullptr;
    return m ? m->BodyOf(m->world().BodyOf(id_)) : nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    if (!id_) return std::nullopt;
    const float len = glm::length(ray.direction);
    // The negated comparisons also refuse NaN, and a direction of almost no length never reaches
    // the division below.
    if (!(len > 1e-12f) || !(maxDistance > 0) || std::isnan(maxDistance)) return std::nullopt;
    const Vector3 d = ray.direction / len;
    const Transform& t = *transform();
    const ShapeDims dims = ShapeQuery::DimsOf(*this, t.lossyScale());
    const Vector3 p = t.TransformPoint(center());
    const Quaternion q = t.rotation();
    const Quaternion inv = Quaternion::Inverse(q);
    float hit;
    Vector3 n;
    // The test runs in the collider's own frame, with scale already in dims. With p = (5, 0, 0),
    // no rotation and a ray from (0, 0, 0), the local origin is (-5, 0, 0). An infinite
    // maxDistance is cut to 1e6.
    if (!ShapeQuery::Ray(dims, inv * (ray.origin - p), inv * d, std::min(maxDistance, 1e6f), hit, n))
        return std::nullopt;
    return RaycastHit{ray.origin + d * hit, q * n, hit, const_cast<Collider*>(this)};
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace tf
