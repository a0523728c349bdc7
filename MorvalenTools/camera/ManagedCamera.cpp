/*
 * Ties a virtual camera's life to the manager's registry and switches its object on and off. Awake
 * runs the set-up, registration, activation state and resting priority in that order, then the
 * optional first switch. The Transition forms hold no blend logic: each passes this camera to the
 * manager, and without a manager the request is dropped and its callback never runs.
 */
#include "MorvalenTools/camera/ManagedCamera.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(ManagedCamera, "ManagedCamera",
                 "MorvalenTools.CameraManager.ManagedCamera");

void ManagedCamera::Setup() {
    // A reference already loaded from the scene wins; the object is searched only when it is
    // empty.
    if (!virtualCamera_) virtualCamera_ = gameObject()->GetComponent<tf::VirtualCamera>();
}

void ManagedCamera::Awake() {
    // A virtual call, so a subclass has its typed view ready before the activation hooks run.
    Setup();
    if (auto* manager = CameraManager::Instance()) {
        manager->AddManagedCamera(this);
        registered_ = true;
    }
    // The active flag starts true, so Deactivate takes effect here, while Activate needs its
    // argument to get past its early return.
    if (stayActivate)
        Activate(true);
    else
        Deactivate();
    if (auto* v = VirtualCamera()) v->SetPriority(-1);
    // Comes last, so the deactivation and the priority above can't override the switch.
    if (setCurrentAtAwake) Transition();
}

void ManagedCamera::OnDestroy() {
    if (!registered_) return;
    // Uses Current rather than Instance, so that tearing down a scene doesn't look up a manager.
    if (auto* manager = CameraManager::Current()) manager->RemoveManagedCamera(this);
}

void ManagedCamera::Activate(bool awake) {
    if (!awake && _activate) return;
    OnActivate();
    gameObject()->SetActive(true);
    _activate = true;
}

void ManagedCamera::Deactivate() {
    if (!_activate) return;
    OnDeactivate();
    // With stayActivate only the flag changes, so a later Activate still runs its hook.
    if (!stayActivate) gameObject()->SetActive(false);
    _activate = false;
}

void ManagedCamera::Transition(Callback callback) {
    auto* manager = CameraManager::Instance();
    if (!manager) return;
    auto t = DefaultTransition();
    // This camera's own asset wins; the manager gets null when neither has one.
    manager->Transition(this, t ? t : manager->DefaultTransition(), std::move(callback));
}

void ManagedCamera::Transition(const std::shared_ptr<TransitionAsset>& transition, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->Transition(this, transition, std::move(callback));
}

void ManagedCamera::Transition(float duration, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->Transition(this, duration, std::move(callback));
}

void ManagedCamera::Transition(float duration, tf::CameraBlendStyle style, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->Transition(this, duration, style, std::move(callback));
}

void ManagedCamera::Transition(float duration, const tf::AnimationCurve& curve, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->Transition(this, duration, curve, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, maxDuration, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, tf::CameraBlendStyle style, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, style, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, tf::CameraBlendStyle style, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, maxDuration, style, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, const tf::AnimationCurve& curve, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, curve, std::move(callback));
}

void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, const tf::AnimationCurve& curve, Callback callback) {
    if (auto* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, maxDuration, curve, std::move(callback));
}

}  // namespace MorvalenTools::CameraManager
