// A cone-twist joint (shoulders, hips, spine): the connected body may swing away from `axis` inside an
// elliptic cone — up to swingLimitY degrees about secondaryAxis and swingLimitZ degrees about the
// third axis — and twist about `axis` by up to ±twistLimit degrees.
#pragma once

#include "engine/physics/Joint.h"

namespace tf {

class ConeTwistJoint final : public Joint {
public:
    float swingLimitY() const { return swingLimitY_; }
    float swingLimitZ() const { return swingLimitZ_; }
    float twistLimit() const { return twistLimit_; }
    void SetLimits(float swingY, float swingZ, float twist);

    JointKind kind() const override { return JointKind::ConeTwist; }

    template <class V>
    void Fields(V& v) {
        Joint::Fields(v);
        v("swingLimitY", swingLimitY_);
        v("swingLimitZ", swingLimitZ_);
        v("twistLimit", twistLimit_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    float swingLimitY_ = 45.f;
    float swingLimitZ_ = 45.f;
    float twistLimit_ = 20.f;
};

}  // namespace tf
