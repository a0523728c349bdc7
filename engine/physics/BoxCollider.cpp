#include "engine/physics/BoxCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(BoxCollider, "BoxCollider");

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    ShapeChanged();  // a scene file may have just written the fields
}

}  // namespace tf
