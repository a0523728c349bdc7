// A hinge: the bodies turn about `axis` only. With useLimits the angle stays between limitMin and
// limitMax (degrees, 0 = the pose at connection).
#pragma once

#include "engine/physics/Joint.h"

namespace tf {

class HingeJoint final : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    float limitMin() const { return limitMin_; }
    float limitMax() const { return limitMax_; }
    void SetLimits(float minDegrees, float maxDegrees);
    // The current hinge angle in degrees (0 while not connected).
    float angle() const;

    JointKind kind() const override { return JointKind::Hinge; }

    template <class V>
    void Fields(V& v) {
        Joint::Fields(v);
        v("useLimits", useLimits_);
        v("limitMin", limitMin_);
        v("limitMax", limitMax_);
    }
    void Visit(FieldVisitor& visitor) override;

private:
    bool useLimits_ = false;
    float limitMin_ = -90.f;
    float limitMax_ = 90.f;
};

}  // namespace tf
