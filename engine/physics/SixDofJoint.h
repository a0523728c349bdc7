// A six-degree-of-freedom joint with a range per axis of the joint frame: linear limits in metres,
// angular limits in degrees (rotations applied x, then y, then z; keep the y range inside ±90).
// lower = upper locks the axis (the default locks everything, a fixed joint); lower > upper frees it.
// A drive (stiffness > 0) springs the free angular axes toward targetRotation (of the joint frame,
// relative to the rest pose) with the given damping; changing it keeps the joint and wakes its bodies,
// so a ragdoll's muscles can be driven every step.
#pragma once

#include "engine/physics/Joint.h"

namespace tf {

class SixDofJoint final : public Joint {
public:
    Vector3 linearLowerLimit() const { return linearLower_; }
    Vector3 linearUpperLimit() const { return linearUpper_; }
    void SetLinearLimits(const Vector3& lower, const Vector3& upper);
    Vector3 angularLowerLimit() const { return angularLower_; }
    Vector3 angularUpperLimit() const { return angularUpper_; }
    void SetAngularLimits(const Vector3& lowerDegrees, const Vector3& upperDegrees);

    float driveStiffness() const { return driveStiffness_; }
    float driveDamping() const { return driveDamping_; }
    void SetDrive(float stiffness, float damping);
    Quaternion targetRotation() const { return targetRotation_; }
    void SetTargetRotation(const Quaternion& q);

    JointKind kind() const override { return JointKind::SixDof; }

    template <class V>
    void Fields(V& v) {
        Joint::Fields(v);
        v("linearLowerLimit", linearLower_);
        v("linearUpperLimit", linearUpper_);
        v("angularLowerLimit", angularLower_);
        v("angularUpperLimit", angularUpper_);
        v("driveStiffness", driveStiffness_);
        v("driveDamping", driveDamping_);
        v("targetRotation", targetRotation_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    Vector3 linearLower_{0};
    Vector3 linearUpper_{0};
    Vector3 angularLower_{0};
    Vector3 angularUpper_{0};
    float driveStiffness_ = 0.f;
    float driveDamping_ = 0.f;
    Quaternion targetRotation_;
};

}  // namespace tf
