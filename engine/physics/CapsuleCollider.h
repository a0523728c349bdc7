// A capsule collider along one local axis (`direction`: 0 = x, 1 = y, 2 = z). `height` is the whole
// length, caps included; a height below twice the radius makes a sphere. The radius scales with the
// larger of the two other scale components, the height with the axis' own.
#pragma once

#include "engine/physics/Collider.h"

namespace tf {

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0, 1 or 2

    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace tf
