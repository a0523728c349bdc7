// CameraBlend: how the view moves from one virtual camera to another. A definition (style, time, custom
// curve) says how long a blend takes and how its weight rises; a CameraBlend in progress holds the pose it
// started from, the time blended so far and its duration (both may be re-timed while it runs).
//   CameraBlendDefinition def{CameraBlendStyle::EaseInOut, 1.5f};
//   blend.Start(currentPose, def);  ...  blend.Advance(dt);  CameraPose p = blend.Evaluate(targetPose);
// Poses blend componentwise: position, field of view and lens shift linearly, rotation by slerp.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace tf {

// What a camera shows: where it is, where it looks, how wide.
struct CameraPose {
    Vector3 position{0};
    Quaternion rotation{};
    float fieldOfView = 60;
    // Where on the screen the view is centred (Camera::lensShift).
    Vector2 lensShift{0};

    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

// The shapes of a blend's weight over its normalised time t in 0..1: Cut jumps at once; EaseInOut starts
// and ends at rest; EaseIn starts at rest and ends at full speed, EaseOut the reverse; HardIn and HardOut
// are the steeper cubic forms; Linear is t; Custom reads the definition's curve.
enum class CameraBlendStyle { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, HardIn = 4, HardOut = 5, Linear = 6, Custom = 7 };

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2;  // seconds
    AnimationCurve customCurve;

    // The weight of the incoming camera at normalised time t (clamped to 0..1): exactly 0 at 0 and
    // exactly 1 at 1 for every built-in style; Cut is 1 throughout.
    float Weight(float t) const;
    // A blend that ends at once: a cut, or no time to blend in.
    bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0; }

    template <class V> void Fields(V& v) { v("style", style); v("time", time); v("customCurve", customCurve); }
};

class CameraBlend {
public:
    // Starts blending from `from`; a cut definition gives a blend that is complete at once.
    void Start(const CameraPose& from, const CameraBlendDefinition& definition);
    void Clear() { active_ = false; }
    void Advance(float dt) { timeBlended += dt; }

    bool active() const { return active_; }
    // Within a small tolerance of the end, so frame steps summed in floats land on it.
    bool IsComplete() const { return !active_ || timeBlended >= duration - kEndTolerance; }
    // The weight of the incoming camera now.
    float weight() const;
    CameraPose Evaluate(const CameraPose& to) const { return CameraPose::Lerp(from, to, weight()); }

    const CameraBlendDefinition& definition() const { return definition_; }

    static constexpr float kEndTolerance = 1e-4f;

    CameraPose from;  // the outgoing pose (kept up to date by the owner while the outgoing camera lives)
    float duration = 0;
    float timeBlended = 0;

private:
    CameraBlendDefinition definition_;
    bool active_ = false;
};

}  // namespace tf
