/*
 * Switches the view by setting the brain's default blend and the two cameras' priorities, then
 * times the blend separately. Play changes both cameras at once; only the ending is delayed, by a
 * coroutine hosted on the camera manager. A _progression of 1 marks a normal end and turns Kill
 * into a no-op.
 */
#include "MorvalenTools/camera/Transition.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/assets/Instantiate.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::CameraManager {

// "Transition" in files belongs to the menus' transitions; this one is the camera's.
TF_REGISTER_TYPE(Transition, "CameraTransition", "MorvalenTools.CameraManager.Transition");

std::shared_ptr<Transition> Transition::Create(float duration, tf::CameraBlendStyle style) {
    auto t = std::make_shared<Transition>();
    t->duration = duration;
    t->style = style;
    return t;
}

std::shared_ptr<Transition> Transition::Create(float duration, const tf::AnimationCurve& curve) {
    auto t = Create(duration, tf::CameraBlendStyle::Custom);
    t->curve = curve;
    return t;
}

std::shared_ptr<Transition> Transition::Copy() const { return tf::Instantiate(*this); }

void Transition::Play(ManagedCamera* cameraOut, ManagedCamera* cameraIn, Callback callback) {
    _managedCameraOut = cameraOut;
    _managedCameraIn = cameraIn;
    _callback = std::move(callback);
    auto* manager = CameraManager::Instance();
    // Set before the priorities change, so the blend is in place when they do; without a brain the
    // cameras still switch.
    if (manager && manager->Brain()) manager->Brain()->defaultBlend = {style, duration, curve};
    if (cameraOut) {
        cameraOut->Deactivate();
        if (auto* v = cameraOut->VirtualCamera()) v->SetPriority(-1);
    }
    if (cameraIn) {
        cameraIn->Activate(false);
        if (auto* v = cameraIn->VirtualCamera()) v->SetPriority(1);
    }
    if (cameraOut && cameraIn && manager) {
        _routine = manager->StartCoroutine(WaitForEnd());
        return;
    }
    // Set before the callback, so a Kill made from inside it returns at once.
    _progression = 1;
    if (auto cb = std::move(_callback)) cb();
}

tf::Routine Transition::WaitForEnd() {
    const double start = tf::Time::unscaledTimeAsDouble();
    while (true) {
        co_await tf::Wait::NextFrame();
        double elapsed = tf::Time::unscaledTimeAsDouble() - start;
        // Tested before the division, so a duration of 0 ends on the first resumed frame. With
        // duration 0.5, an elapsed 0.125 gives a progression of 0.25.
        if (elapsed + 1e-6 >= duration) break;
        _progression = static_cast<float>(elapsed / duration);
    }
    _progression = 1;
    // The callback may start the next transition, which releases this one: nothing of it is used after.
    if (auto cb = std::move(_callback)) cb();
}

void Transition::Kill(bool callback) {
    if (_progression >= 1) return;
    if (_routine) tf::Routines::Stop(_routine);
    _routine = {};
    IsKilled_ = true;
    if (callback && _callback) {
        // Moved to a local so the running function survives if the callback releases this
        // transition.
        auto cb = std::move(_callback);
        cb();
    }
}

}  // namespace MorvalenTools::CameraManager
