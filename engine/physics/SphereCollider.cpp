#include "engine/physics/SphereCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(SphereCollider, "SphereCollider");

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    ShapeChanged();  // a scene file may have just written the fields
}

}  // namespace tf
