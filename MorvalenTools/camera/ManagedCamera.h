// ManagedCamera: puts a virtual camera under the camera manager. On creation it registers itself (under
// its scene's name + its object's name), deactivates its object unless `stayActivate`, rests its virtual
// camera at priority -1 and, with `setCurrentAtAwake`, becomes the current camera. Its Transition forms
// ask the manager to switch to it (with its own default transition, or the manager's). The subclasses
// (ManagedVirtualCamera, ManagedFreeLookCamera, ...) also keep a typed view of their kind of camera.
// In scene files, beside the virtual camera:
//   {"$type": "ManagedCamera", "defaultTransition": "Data/Cameras/Slow", "stayActivate": false,
//    "setCurrentAtAwake": true}
#pragma once

#include "MorvalenTools/camera/Transition.h"
#include "engine/assets/AssetRef.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

#include <functional>
#include <limits>
#include <memory>

namespace MorvalenTools::CameraManager {

class ManagedCamera : public tf::Behaviour {
public:
    using Callback = std::function<void()>;
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();

    ManagedCamera() = default;

    bool stayActivate = false;
    bool setCurrentAtAwake = false;

    std::shared_ptr<TransitionAsset> DefaultTransition() const { return defaultTransition_.asset(); }
    void SetDefaultTransition(std::shared_ptr<TransitionAsset> t) { defaultTransition_ = tf::AssetRef<TransitionAsset>(std::move(t)); }
    tf::VirtualCamera* VirtualCamera() const { return virtualCamera_.get(); }
    bool IsActivated() const { return _activate; }

    // With `awake`, or when not active: the hook, then the object is activated; marked active.
    void Activate(bool awake = false);
    // When active: the hook, then (unless stayActivate) the object is deactivated; marked inactive.
    void Deactivate();

    void Transition(Callback callback = {});
    void Transition(const std::shared_ptr<TransitionAsset>& transition, Callback callback = {});
    void Transition(float duration, Callback callback = {});
    void Transition(float duration, tf::CameraBlendStyle style, Callback callback = {});
    void Transition(float duration, const tf::AnimationCurve& curve, Callback callback = {});
    void TransitionBySpeed(float speed, Callback callback = {});
    void TransitionBySpeed(float speed, float maxDuration, Callback callback = {});
    void TransitionBySpeed(float speed, tf::CameraBlendStyle style, Callback callback = {});
    void TransitionBySpeed(float speed, float maxDuration, tf::CameraBlendStyle style, Callback callback = {});
    void TransitionBySpeed(float speed, const tf::AnimationCurve& curve, Callback callback = {});
    void TransitionBySpeed(float speed, float maxDuration, const tf::AnimationCurve& curve, Callback callback = {});

    // Hooks for subclasses, around activation.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // The authoring set-up: caches the virtual camera of the same object.
    virtual void Setup();

    template <class V> void Fields(V& v) {
        v("defaultTransition", defaultTransition_); v("stayActivate", stayActivate);
        v("setCurrentAtAwake", setCurrentAtAwake); v("virtualCamera", virtualCamera_);
    }
    TF_VISIT_FIELDS

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    tf::AssetRef<TransitionAsset> defaultTransition_;
    tf::Ref<tf::VirtualCamera> virtualCamera_;
    bool _activate = true;
    bool registered_ = false;
};

}  // namespace MorvalenTools::CameraManager
