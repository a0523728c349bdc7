/*
 * Each frame this picks the highest live virtual camera, works out the view between the old shot
 * and the new, and writes it to the real camera. UpdateBrain runs the sequence: choose, start or
 * advance the blend, evaluate into pose_, apply, then notify listeners. pose_ carries over between
 * frames, so it is also the starting point of the next blend.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraModule.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace tf {

TF_REGISTER_TYPE(CameraBrain, "CameraBrain");

CameraBrain::~CameraBrain() {
    if (auto* s = CameraSystem::Find()) s->RemoveBrain(this);
}

Camera* CameraBrain::outputCamera() const { return gameObject()->GetComponent<Camera>(); }

VirtualCamera* CameraBrain::activeVirtualCamera() const {
    auto* s = CameraSystem::Find();
    return s ? s->CameraOf(active_) : nullptr;
}

// Clearing active_ makes the next camera found count as the first one, so enabling the brain cuts
// to it instead of blending.
void CameraBrain::OnEnable() {
    EngineLoop* loop = EngineLoop::current();
    if (!loop) return;
    if (CameraSystem* s = CameraModule::Of(*loop)) s->AddBrain(this);
    Camera* c = outputCamera();
    pose_ = {transform()->position(), transform()->rotation(), c ? c->fieldOfView() : 60.f, c ? c->lensShift() : Vector2(0)};
    active_ = {};
    source_ = {};
    blend_.Clear();
}

void CameraBrain::OnDisable() {
    if (auto* s = CameraSystem::Find()) s->RemoveBrain(this);
}

// Needs an attached CameraSystem. cameraUpdated fires even with no live camera, although the real
// camera is then left untouched.
void CameraBrain::UpdateBrain() {
    CameraSystem& s = *CameraSystem::Find();
    const VirtualCameraId top = s.HighestId();
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!top.valid()) {
        active_ = {};
        source_ = {};
        blend_.Clear();
        cameraUpdated.Invoke();
        return;
    }
    // The frame that starts a blend does not advance it. With a 0.8 s Linear blend and 0.1 s
    // frames, the first frame still shows the old pose and the next has weight 0.125.
    if (top != active_) {
        if (!active_.valid() || defaultBlend.IsCut()) {
            blend_.Clear();  // the first camera, or a cut
            source_ = {};
        } else {
            // Interrupting a blend starts from the blended view; otherwise from the outgoing camera, which
            // keeps feeding the blend for as long as it stays live.
            source_ = !IsBlending() && s.IsLive(active_) ? active_ : VirtualCameraId{};
            blend_.Start(pose_, defaultBlend);
        }
        active_ = top;
    } else if (blend_.active()) {
        blend_.Advance(dt);
        if (blend_.IsComplete()) {
            blend_.Clear();
            source_ = {};
        } else if (s.IsLive(source_)) {
            // Refreshed before Evaluate, so a moving outgoing camera keeps moving during the
            // blend. Once it is no longer live, the last pose stored here stays as the start.
            blend_.from = s.Pose(source_);
        }
    }
    const CameraPose& target = s.Pose(active_);
    pose_ = blend_.active() ? blend_.Evaluate(target) : target;
    Apply();
    cameraUpdated.Invoke();
}

void CameraBrain::Apply() {
    transform()->SetPositionAndRotation(pose_.position, pose_.rotation);
    if (Camera* c = outputCamera()) {
        c->SetFieldOfView(pose_.fieldOfView);
        c->SetLensShift(pose_.lensShift);
    }
}

}  // namespace tf
