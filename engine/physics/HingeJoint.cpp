/*
 * Passes changed hinge limits on to the physics world and reads the live angle back from it.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(HingeJoint, "HingeJoint");

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    LimitsChanged();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    limitMin_ = minDegrees;
    limitMax_ = maxDegrees;
    LimitsChanged();
}

float HingeJoint::angle() const {
    auto* m = physicsId() ? PhysicsModule::Current() : nullptr;
    if (!m) return 0.f;
    // Pending changes have to reach the world before the angle is read, or it would describe the
    // state before them.
    m->Sync();
    return m->world().HingeAngle(physicsId());
}

void HingeJoint::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    Reconnect();  // a scene file may have just written the fields
}

}  // namespace tf
