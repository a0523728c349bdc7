// CameraBrain: sits on the real camera and shows what the virtual cameras see. Every frame, after
// LateUpdate and the virtual cameras' own updates, it takes the highest-priority live virtual camera and
// writes its pose to the real camera's transform, field of view and lens shift. When that camera changes it blends
// with `defaultBlend`, from the pose the real camera has at that moment, so a blend interrupted half-way
// carries on from where the view is and never jumps. The very first camera it takes is cut to. With no
// live virtual camera the real camera is left where it is.
//   auto* brain = cameraObject->AddComponent<CameraBrain>();
//   brain->defaultBlend = {CameraBlendStyle::Linear, 0.8f};
//   brain->cameraUpdated.Add([] { ... });   // the pose of this frame is written: add effects on top
// Blends run on real time unless ignoreTimeScale is off.
#pragma once

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace tf {

class Camera;
class VirtualCamera;

class CameraBrain final : public Behaviour {
public:
    CameraBrain() = default;
    ~CameraBrain() override;

    CameraBlendDefinition defaultBlend;
    bool ignoreTimeScale = true;
    // After the brain has written this frame's pose to the camera (every frame it is enabled).
    Event<> cameraUpdated;

    // The camera on the same object that the brain drives (null: only the transform moves).
    Camera* outputCamera() const;
    // The virtual camera the brain is showing or blending to; null when none is live.
    VirtualCamera* activeVirtualCamera() const;
    // The blend in progress, or null when the view is not blending. Its duration and time blended may
    // be changed while it runs.
    CameraBlend* activeBlend() { return IsBlending() ? &blend_ : nullptr; }
    bool IsBlending() const { return blend_.active() && !blend_.IsComplete(); }
    // What the real camera shows (this frame's output once the brain has run).
    const CameraPose& currentPose() const { return pose_; }

    // The module's call, once a frame.
    void UpdateBrain();

    template <class V> void Fields(V& v) { v("defaultBlend", defaultBlend); v("ignoreTimeScale", ignoreTimeScale); }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    VirtualCameraId active_;
    VirtualCameraId source_;  // the outgoing camera while it stays live, feeding the blend's start
    CameraBlend blend_;
    CameraPose pose_;
};

}  // namespace tf
