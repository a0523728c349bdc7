/*
 * Mixes two camera poses and turns blend time into the weight for that mix. Start copies the
 * outgoing pose and the definition and resets the clock; weight() then maps the elapsed share of
 * the duration through the definition's curve.
 */
#include "engine/camera/CameraBlend.h"

namespace tf {

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    // Weights outside 0 to 1 give an end pose, so an overshooting custom curve does not
    // extrapolate.
    if (t <= 0) return a;
    if (t >= 1) return b;
    CameraPose p;
    p.position = a.position + (b.position - a.position) * t;
    p.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
    p.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    p.lensShift = a.lensShift + (b.lensShift - a.lensShift) * t;
    return p;
}

float CameraBlendDefinition::Weight(float t) const {
    if (style == CameraBlendStyle::Cut) return 1;
    t = Mathf::Clamp01(t);
    // Comes before the end checks, so a custom curve sets its own end values; an empty one is
    // linear.
    if (style == CameraBlendStyle::Custom) return customCurve.length() ? customCurve.Evaluate(t) : t;
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (style) {
        case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
        case CameraBlendStyle::EaseIn: return t * t * (2 - t);        // slope 0 at the start, 1 at the end
        case CameraBlendStyle::EaseOut: return t * (1 + t - t * t);   // slope 1 at the start, 0 at the end
        case CameraBlendStyle::HardIn: return t * t * t;
        case CameraBlendStyle::HardOut: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        default: return t;
    }
}

void CameraBlend::Start(const CameraPose& fromPose, const CameraBlendDefinition& definition) {
    from = fromPose;
    definition_ = definition;
    duration = definition.IsCut() ? 0 : definition.time;
    timeBlended = 0;
    active_ = true;
}

float CameraBlend::weight() const {
    // Also keeps a cut's zero duration out of the division.
    if (IsComplete() || duration <= 0) return 1;
    return definition_.Weight(timeBlended / duration);
}

}  // namespace tf
