// A sphere collider. Under a non-uniform scale the radius grows with the largest scale component.
#pragma once

#include "engine/physics/Collider.h"

namespace tf {

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    float radius_ = 0.5f;
};

}  // namespace tf
