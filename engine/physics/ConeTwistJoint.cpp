#include "engine/physics/ConeTwistJoint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(ConeTwistJoint, "ConeTwistJoint");

void ConeTwistJoint::SetLimits(float swingY, float swingZ, float twist) {
    swingLimitY_ = swingY;
    swingLimitZ_ = swingZ;
    twistLimit_ = twist;
    LimitsChanged();
}

void ConeTwistJoint::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    Reconnect();  // a scene file may have just written the fields
}

}  // namespace tf
