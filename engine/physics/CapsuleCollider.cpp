/*
 * Holds a capsule's dimensions and axis, and reports each accepted change through ShapeChanged so
 * that the world's record follows.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(CapsuleCollider, "CapsuleCollider");

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Errorf("[Physics] CapsuleCollider direction must be 0, 1 or 2, not {}", axis);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    // Fields hands direction_ itself to the visitor, past the check in SetDirection. A 3 written
    // there is logged and becomes 1, while SetDirection(3) leaves the old axis in place.
    if (direction_ < 0 || direction_ > 2) {
        Log::Errorf("[Physics] CapsuleCollider on \"{}\": direction {} is not 0, 1 or 2; using 1 (y)",
                    gameObject() ? gameObject()->name() : std::string(), direction_);
        direction_ = 1;
    }
    ShapeChanged();
}

}  // namespace tf
