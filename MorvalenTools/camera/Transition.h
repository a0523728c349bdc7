// Transition: how the camera manager switches to a managed camera: a blend of `duration` seconds in a
// blend style, or along a custom curve, with an optional callback when it ends. The shared settings
// asset is never played itself: the manager plays a copy, which keeps the run-time state (the two
// cameras, the callback, the routine waiting for the end, the progression).
//   auto t = Transition::Create(0.8f);                            // ease-in-out
//   auto c = Transition::Create(1.2f, AnimationCurve::Linear(0, 0, 1, 1));
// As a settings asset: {"$type": "CameraTransition", "duration": 0.5, "style": 1, "curve": {...}}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/camera/CameraBlend.h"
#include "engine/core/AnimationCurve.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <memory>

namespace MorvalenTools::CameraManager {

class ManagedCamera;

class Transition : public tf::Asset {
public:
    enum class UpdateDurationTypes { Both = 0, Shorter = 1, Longer = 2 };
    using Callback = std::function<void()>;

    float duration = 0.5f;
    tf::CameraBlendStyle style = tf::CameraBlendStyle::EaseInOut;
    tf::AnimationCurve curve;

    float Duration() const { return duration; }
    void SetDuration(float d) { duration = d; }
    tf::CameraBlendStyle Style() const { return style; }
    void SetStyle(tf::CameraBlendStyle s) { style = s; }
    const tf::AnimationCurve& Curve() const { return curve; }
    void SetCurve(const tf::AnimationCurve& c) { curve = c; }

    static std::shared_ptr<Transition> Create(float duration, tf::CameraBlendStyle style = tf::CameraBlendStyle::EaseInOut);
    static std::shared_ptr<Transition> Create(float duration, const tf::AnimationCurve& curve);
    // A copy of the settings, for playing.
    std::shared_ptr<Transition> Copy() const;

    // Sets the brain's default blend to this transition, lowers `cameraOut` and raises `cameraIn`.
    // With both cameras it waits `duration` of real time, then calls `callback`; otherwise it calls it at once.
    void Play(ManagedCamera* cameraOut, ManagedCamera* cameraIn, Callback callback);
    // Stops the wait; calls the callback only when asked to. Nothing once the transition has ended.
    void Kill(bool callback = false);

    bool IsKilled() const { return IsKilled_; }
    float progression() const { return _progression; }
    ManagedCamera* managedCameraOut() const { return _managedCameraOut.get(); }
    ManagedCamera* managedCameraIn() const { return _managedCameraIn.get(); }

    template <class V> void Fields(V& v) { v("duration", duration); v("style", style); v("curve", curve); }
    TF_VISIT_FIELDS

private:
    tf::Routine WaitForEnd();

    tf::Ref<ManagedCamera> _managedCameraOut;
    tf::Ref<ManagedCamera> _managedCameraIn;
    Callback _callback;
    tf::RoutineHandle _routine;
    float _progression = 0;
    bool IsKilled_ = false;
};

// The asset's name where a member function called Transition hides it.
using TransitionAsset = Transition;

}  // namespace MorvalenTools::CameraManager
