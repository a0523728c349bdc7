/*
 * Turns requests for a camera into one running transition, and lays the running shakes over the
 * view the brain has computed. Each Transition and TransitionBySpeed form ends in the overload
 * that takes an asset, so the rules for killing, copying and switching live in one place. Shakes
 * sit in a static list that can be filled with no manager alive; they are advanced and removed in
 * ApplyShakes, which an enabled manager runs on the brain's cameraUpdated event. That subscription
 * needs the brain, so OnEnable runs Setup first.
 */
#include "MorvalenTools/camera/CameraManager.h"

#include "engine/app/EngineLoop.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(CameraManager, "CameraManager", "MorvalenTools.CameraManager.CameraManager");

// Scene name goes first, and both the adding and the looking up must keep that order to reach the
// same entry. Two empty texts return the start value, 2166136261.
std::uint32_t CameraManager::Key(std::string_view sceneName, std::string_view objectName) {
    // FNV-1a over the two texts, as if joined.
    std::uint32_t h = 2166136261u;
    for (std::string_view part : {sceneName, objectName})
        for (unsigned char c : part) {
            h ^= c;
            // Unsigned arithmetic wraps modulo 2^32, which the hash relies on.
            h *= 16777619u;
        }
    return h;
}

// Fills only empty references, so ones loaded from the scene file win and repeated calls change
// nothing. A missing brain is added, but a missing camera stays null, and ApplyShakes then does
// nothing.
void CameraManager::Setup() {
    if (!camera_) camera_ = gameObject()->GetComponent<tf::Camera>();
    if (!brain_) brain_ = gameObject()->GetComponent<tf::CameraBrain>();
    if (!brain_) brain_ = gameObject()->AddComponent<tf::CameraBrain>();
}

void CameraManager::Awake() {
    Singleton::Awake();
    tf::EngineLoop::AtShutdown(&ResetStatics);
    Setup();
}

void CameraManager::OnDestroy() {
    if (_currentTransition) _currentTransition->Kill(false);
    Singleton::OnDestroy();
}

// The list is static and outlives any manager, so it is emptied at engine shutdown rather than in
// OnDestroy.
void CameraManager::ResetStatics() { Shakes.clear(); }

void CameraManager::OnEnable() {
    Setup();
    if (auto* b = brain_.get()) brainToken_ = b->cameraUpdated.Add([this] { ApplyShakes(); });
}

void CameraManager::OnDisable() {
    if (auto* b = brain_.get()) b->cameraUpdated.Remove(brainToken_);
    brainToken_ = 0;
}

tf::Camera* CameraManager::Camera() const { return camera_.get(); }
tf::CameraBrain* CameraManager::Brain() const { return brain_.get(); }

ManagedCamera* CameraManager::GetManagedCamera(std::string_view cameraName) const {
    tf::Scene* scene = tf::SceneManager::GetActiveScene();
    if (scene) {
        auto it = managedCameras_.find(Key(scene->name(), cameraName));
        // An entry whose camera has been destroyed counts as not found.
        if (it != managedCameras_.end() && it->second) return it->second.get();
    }
    tf::Log::Errorf("Unable to find camera {}!", cameraName);
    return nullptr;
}

void CameraManager::AddManagedCamera(ManagedCamera* camera) {
    if (!camera) return;
    tf::GameObject* g = camera->gameObject();
    std::string_view scene = g->scene() ? std::string_view(g->scene()->name()) : std::string_view();
    auto [it, inserted] = managedCameras_.try_emplace(Key(scene, g->name()), camera);
    // The first living camera keeps the key. Adding the same camera again passes silently through
    // the checks below.
    if (inserted) return;
    if (!it->second) {
        it->second = camera;  // the earlier holder of the key is gone
        return;
    }
    if (it->second.get() != camera)
        tf::Log::Errorf("Two managed cameras named {} in the scene {}: the second is not registered", g->name(), scene);
}

void CameraManager::RemoveManagedCamera(ManagedCamera* camera) {
    // Searches by pointer instead of by key, so a camera renamed since it was added is still
    // found, and a duplicate that was refused does not remove the holder of its name.
    for (auto it = managedCameras_.begin(); it != managedCameras_.end(); ++it)
        if (it->second.get() == camera) {
            managedCameras_.erase(it);
            return;
        }
}

void CameraManager::Transition(ManagedCamera* managedCamera, const std::shared_ptr<TransitionAsset>& transition,
                               Callback callback) {
    // Asking for the current camera is a no-op: a running transition goes on and the new callback
    // is dropped without being called.
    if (managedCamera == currentManagedCamera_.get()) return;
    if (_currentTransition) _currentTransition->Kill(false);
    // A copy is played, so the play state stays out of the shared asset. Without an asset, a 0.5
    // second transition is used.
    _currentTransition = transition ? transition->Copy() : TransitionAsset::Create(0.5f);
    ManagedCamera* out = currentManagedCamera_.get();
    // Current at once, before the blend ends (and before the callback of a transition that ends at once).
    currentManagedCamera_ = managedCamera;
    // Held here: a callback that starts another transition releases _currentTransition.
    std::shared_ptr<TransitionAsset> playing = _currentTransition;
    playing->Play(out, managedCamera, std::move(callback));
}

void CameraManager::Transition(ManagedCamera* managedCamera, float duration, Callback callback) {
    Transition(managedCamera, TransitionAsset::Create(duration), std::move(callback));
}

void CameraManager::Transition(ManagedCamera* managedCamera, float duration, tf::CameraBlendStyle style, Callback callback) {
    Transition(managedCamera, TransitionAsset::Create(duration, style), std::move(callback));
}

void CameraManager::Transition(ManagedCamera* managedCamera, float duration, const tf::AnimationCurve& curve,
                               Callback callback) {
    Transition(managedCamera, TransitionAsset::Create(duration, curve), std::move(callback));
}

// The duration is measured once, at the call; a target that moves later does not change it.
void CameraManager::TransitionBySpeed(ManagedCamera* managedCamera, float speed, Callback callback) {
    Transition(managedCamera, DurationFromSpeed(managedCamera, speed), std::move(callback));
}

void CameraManager::TransitionBySpeed(ManagedCamera* managedCamera, float speed, float maxDuration, Callback callback) {
    Transition(managedCamera, DurationFromSpeed(managedCamera, speed, maxDuration), std::move(callback));
}

void CameraManager::TransitionBySpeed(ManagedCamera* managedCamera, float speed, tf::CameraBlendStyle style,
                                      Callback callback) {
    Transition(managedCamera, DurationFromSpeed(managedCamera, speed), style, std::move(callback));
}

void CameraManager::TransitionBySpeed(ManagedCamera* managedCamera, float speed, float maxDuration,
                                      tf::CameraBlendStyle style, Callback callback) {
    Transition(managedCamera, DurationFromSpeed(managedCamera, speed, maxDuration), style, std::move(callback));
}

void CameraManager::TransitionBySpeed(ManagedCamera* managedCamera, float speed, const tf::AnimationCurve& curve,
                                      Callback callback) {
    Transition(managedCamera, DurationFromSpeed(managedCamera, speed), curve, std::move(callback));
}

void CameraManager::TransitionBySpeed(ManagedCamera* managedCamera, float speed, float maxDuration,
                                      const tf::AnimationCurve& curve, Callback callback) {
    Transition(managedCamera, DurationFromSpeed(managedCamera, speed, maxDuration), curve, std::move(callback));
}

float CameraManager::DurationFromSpeed(ManagedCamera* managedCamera, float speed, float maxDuration) const {
    tf::VirtualCamera* target = managedCamera ? managedCamera->VirtualCamera() : nullptr;
    if (!target) return 0;
    // Measured from the real camera's present position, so a switch in the middle of a blend
    // counts only the distance still to cover.
    float distance = tf::Vec::Distance(target->state().position, transform()->position());
    // No speed can never arrive: take the longest allowed, or cut when nothing limits it.
    if (!(speed > 0)) return std::isfinite(maxDuration) ? std::max(0.f, maxDuration) : 0.f;
    // With distance 10 and speed 4 this gives 2.5 seconds, or 2 if maxDuration is 2.
    return std::min(distance / speed, maxDuration);
}

void CameraManager::UpdateCurrentTransitionDuration(float duration, UpdateDurationTypes type) {
    tf::CameraBlend* blend = brain_ ? brain_->activeBlend() : nullptr;
    if (!blend || duration < 0) return;
    const float remaining = blend->duration - blend->timeBlended;
    if (type == UpdateDurationTypes::Shorter && duration > remaining) return;
    if (type == UpdateDurationTypes::Longer && duration < remaining) return;
    // Rescaled before the duration is overwritten, since the fraction needs the old value: 0.5 of
    // 2 seconds is 25%, so a new duration of 1 gives 0.25.
    blend->timeBlended = blend->timeBlended / blend->duration * duration;
    blend->duration = duration;
}

// Plays a copy, so one shake can serve as a template for several. The returned pointer shares the
// copy in the list, which lets the caller stop it.
std::shared_ptr<Shake> CameraManager::ShakePlay(const Shake& shake) {
    tf::EngineLoop::AtShutdown(&ResetStatics);
    auto copy = shake.Copy();
    copy->Initialize();
    Shakes.push_back(copy);
    return copy;
}

std::shared_ptr<Shake> CameraManager::ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise, tf::Vector3 moveExtent,
                                                tf::Vector3 rotateExtent, float speed) {
    return ShakePlay(*Shake::Create(smooth, noise, moveExtent, rotateExtent, speed));
}

std::shared_ptr<Shake> CameraManager::ShakePlay(Shake::SmoothTypes smooth, Shake::NoiseTypes noise, tf::Vector3 moveExtent,
                                                tf::Vector3 rotateExtent, float speed, float duration) {
    return ShakePlay(*Shake::Create(smooth, noise, moveExtent, rotateExtent, speed, duration));
}

void CameraManager::ShakeStopAll(bool immediate) {
    // Nothing is erased here; ApplyShakes drops a shake once it reports that it is done.
    for (auto& s : Shakes) s->Stop(immediate);
}

void CameraManager::ApplyShakes() {
    tf::Camera* cam = camera_.get();
    if (!cam) return;
    tf::Matrix4x4 m(1);
    bool removed = false;
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = Shakes.size(); i-- > 0;) {
        const tf::Matrix4x4 shake = Shakes[i]->ComputeMatrix();
        if (!tf::Accessibility::reducedMotion) m = m * shake;  // reduced motion: the shake runs out unseen
        if (Shakes[i]->IsDone()) {
            Shakes.erase(Shakes.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    // The override is lifted only if this manager set it, so a matrix set elsewhere is left alone.
    // Shakes that remain set it again below.
    if (removed || Shakes.empty()) {
        if (shakeApplied_) cam->ResetWorldToCameraMatrix();
        shakeApplied_ = false;
    }
    if (Shakes.empty()) return;
    if (tf::Accessibility::reducedMotion) {
        if (shakeApplied_) cam->ResetWorldToCameraMatrix();
        shakeApplied_ = false;
        return;
    }
    // Rebuilt from the transform each time, so shakes do not pile up from one update to the next.
    // The scale flips z from the transform's forward +z to the view's -z (a point at local z 5
    // lands at -5), and the shakes then act in view space.
    cam->SetWorldToCameraMatrix(m * glm::scale(tf::Matrix4x4(1), tf::Vector3(1, 1, -1)) * cam->transform()->worldToLocalMatrix());
    shakeApplied_ = true;
}

}  // namespace MorvalenTools::CameraManager
