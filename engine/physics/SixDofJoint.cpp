/*
 * Stores the joint's limits and drive, and follows each change with the base-class call for its
 * kind: LimitsChanged, DriveChanged, or Reconnect after a visit that may have rewritten every
 * field.
 */
#include "engine/physics/SixDofJoint.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(SixDofJoint, "SixDofJoint");

// Bounds are stored unsorted because lower > upper has a meaning of its own: a free axis.
void SixDofJoint::SetLinearLimits(const Vector3& lower, const Vector3& upper) {
    linearLower_ = lower;
    linearUpper_ = upper;
    LimitsChanged();
}

void SixDofJoint::SetAngularLimits(const Vector3& lowerDegrees, const Vector3& upperDegrees) {
    angularLower_ = lowerDegrees;
    angularUpper_ = upperDegrees;
    LimitsChanged();
}

void SixDofJoint::SetDrive(float stiffness, float damping) {
    driveStiffness_ = stiffness < 0 ? 0 : stiffness;
    driveDamping_ = damping < 0 ? 0 : damping;
    DriveChanged();
}

void SixDofJoint::SetTargetRotation(const Quaternion& q) {
    targetRotation_ = q;
    DriveChanged();
}

void SixDofJoint::Visit(FieldVisitor& visitor) {
    Fields(visitor);
    Reconnect();  // a scene file may have just written the fields
}

}  // namespace tf
