// A box collider: `size` is the full edge length along each local axis, before the transform's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace tf {

class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

    ColliderShape shapeKind() const override { return ColliderShape::Box; }

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("size", size_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    Vector3 size_{1};
};

}  // namespace tf
