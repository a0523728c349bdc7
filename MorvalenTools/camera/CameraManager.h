// CameraManager: the singleton on the real camera. It keeps every managed camera of the loaded scenes in
// a registry (keyed by a hash of scene name + object name), switches the current camera with transitions
// (a copy of the asset is played; a newer request kills the running one without its callback), and
// applies the running camera shakes on top of the view the brain computes, through the camera's
// world-to-camera matrix, so the camera object itself never moves.
//   CameraManager::Instance()->Transition(fightCamera, 0.8f, [] { ... });
//   auto shake = CameraManager::ShakePlay(Shake::SmoothTypes::EaseInOut, Shake::NoiseTypes::Perlin,
//                                         {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 5);   ...   shake->Stop();
// In scene files, on the real camera (the Camera and the CameraBrain are found on the same object):
//   {"$type": "CameraManager", "defaultTransition": "Data/Cameras/Default"}
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "MorvalenTools/camera/Shake.h"
#include "MorvalenTools/camera/Transition.h"
#include "MorvalenTools/core/Singleton.h"
#include "engine/assets/AssetRef.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace MorvalenTools::CameraManager {

class CameraManager : public MorvalenTools::Core::DesignPatterns::Singleton<CameraManager> {
public:
    using Callback = std::function<void()>;
    using UpdateDurationTypes = TransitionAsset::UpdateDurationTypes;
    static constexpr Core::DesignPatterns::SingletonAttribute Policies{
        Core::DesignPatterns::DontDestroyOnLoadMode::Disable, Core::DesignPatterns::MultipleInstanceMode::Ignore,
        Core::DesignPatterns::AutoCreateMode::Disable, Core::DesignPatterns::DestroyMode::Component};
    static constexpr float Unlimited = ManagedCamera::Unlimited;

    // The running shakes, oldest first.
    static inline std::vector<std::shared_ptr<Shake>> Shakes;

    tf::Camera* Camera() const;
    tf::CameraBrain* Brain() const;
    std::shared_ptr<TransitionAsset> DefaultTransition() const { return defaultTransition_.asset(); }
    void SetDefaultTransition(std::shared_ptr<TransitionAsset> t) { defaultTransition_ = tf::AssetRef<TransitionAsset>(std::move(t)); }
    ManagedCamera* CurrentManagedCamera() const { return currentManagedCamera_.get(); }
    void SetCurrentManagedCamera(ManagedCamera* camera) { currentManagedCamera_ = camera; }
    const std::unordered_map<std::uint32_t, tf::Ref<ManagedCamera>>& ManagedCameras() const { return managedCameras_; }
    // The running transition (also once it has ended), or null.
    TransitionAsset* CurrentTransition() const { return _currentTransition.get(); }

    // The registry key of a camera object in a scene.
    static std::uint32_t Key(std::string_view sceneName, std::string_view objectName);

    // The registered camera of that name in the active scene, or null with the error
    // "Unable to find camera <name>!".
    ManagedCamera* GetManagedCamera(std::string_view cameraName) const;
    void AddManagedCamera(ManagedCamera* managedVirtualCameraBase);
    void RemoveManagedCamera(ManagedCamera* managedVirtualCameraBase);

    void Transition(ManagedCamera* managedCamera, const std::shared_ptr<TransitionAsset>& transition, Callback callback = {});
    void Transition(ManagedCamera* managedCamera, float duration, Callback callback = {});
    void Transition(ManagedCamera* managedCamera, float duration, tf::CameraBlendStyle style, Callback callback = {});
    void Transition(ManagedCamera* managedCamera, float duration, const tf::AnimationCurve& curve, Callback callback = {});
    void TransitionBySpeed(ManagedCamera* managedCamera, float speed, Callback callback = {});
    void TransitionBySpeed(ManagedCamera* managedCamera, float speed, float maxDuration, Callback callback = {});
    void TransitionBySpeed(ManagedCamera* managedCamera, float speed, tf::CameraBlendStyle style, Callback callback = {});
    void TransitionBySpeed(ManagedCamera* managedCamera, float speed, float maxDuration, tf::CameraBlendStyle style,
                           Callback callback = {});
    void TransitionBySpeed(ManagedCamera* managedCamera, float speed, const tf::AnimationCurve& curve, Callback callback = {});
    void TransitionBySpeed(ManagedCamera* managedCamera, float speed, float maxDuration, const tf::AnimationCurve& curve,
                           Callback callback = {});
    // min(distance from this camera to the target's virtual camera / speed, maxDuration).
    float DurationFromSpeed(ManagedCamera* managedCamera, float speed, float maxDuration = Unlimited) const;
    // Re-times the blend in progress, keeping its progress fraction; the transition's callback keeps its time.
    void UpdateCurrentTransitionDuration(float duration, UpdateDurationTypes updateDurationType = UpdateDurationTypes::Both);

    static std::shared_ptr<Shake> ShakePlay(const Shake& shake);
    static std::shared_ptr<Shake> ShakePlay(const std::shared_ptr<Shake>& shake) { return shake ? ShakePlay(*shake) : nullptr; }
    static std::shared_ptr<Shake> ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise, tf::Vector3 moveExtent,
                                            tf::Vector3 rotateExtent, float speed);
    static std::shared_ptr<Shake> ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise, tf::Vector3 moveExtent,
                                            tf::Vector3 rotateExtent, float speed, float duration);
    static void ShakeStopAll(bool immediate = false);

    // The registered manager, without looking one up (null when none is alive).
    static CameraManager* Current() { return Registered(); }

    // Composes the shakes onto the camera's view; the brain calls it once its pose is written.
    void ApplyShakes();

    template <class V> void Fields(V& v) { v("camera", camera_); v("brain", brain_); v("defaultTransition", defaultTransition_); }
    TF_VISIT_FIELDS

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Setup();
    static void ResetStatics();

    tf::Ref<tf::Camera> camera_;
    tf::Ref<tf::CameraBrain> brain_;
    tf::AssetRef<TransitionAsset> defaultTransition_;
    tf::Ref<ManagedCamera> currentManagedCamera_;
    std::unordered_map<std::uint32_t, tf::Ref<ManagedCamera>> managedCameras_;
    std::shared_ptr<TransitionAsset> _currentTransition;
    tf::EventToken brainToken_ = 0;
    bool shakeApplied_ = false;
};

}  // namespace MorvalenTools::CameraManager
