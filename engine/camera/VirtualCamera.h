// VirtualCamera: a point of view the real camera can take. It has a priority (the brain on the real
// camera follows the highest live one and blends when that changes), an optional follow target that it
// keeps at a fixed offset (world or target space, damped per axis), an optional look-at target (with an
// offset and damped turning) and a field of view. With neither target it is a fixed camera: its own
// transform is the view. Subclasses are the other kinds: FreeLookCamera (orbit), DollyCamera (a track),
// and the group cameras (ClearShotCamera, BlendListCamera, MixingCamera, StateDrivenCamera) whose view
// comes from child cameras.
// The camera holds an id into the CameraSystem, which keeps its priority, liveness and pose.
// In scene files:
//   {"$type": "VirtualCamera", "priority": 10, "follow": {"$id": 3}, "lookAt": {"$id": 3},
//    "body": {"followOffset": [0, 3, -6], "damping": [0.5, 0.5, 0.5], "targetSpace": false},
//    "lookAtOffset": [0, 1, 0], "lookAtDamping": 0.2, "fieldOfView": 50}
// Damping is the time in seconds to cover 99 % of the way to the wanted pose; 0 snaps.
#pragma once

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraSystem.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace tf {

// The part that moves the camera with its follow target.
struct FollowBody {
    Vector3 followOffset{0, 2, -6};
    Vector3 damping{1, 1, 1};
    bool targetSpace = false;  // the offset turns with the target

    template <class V> void Fields(V& v) { v("followOffset", followOffset); v("damping", damping); v("targetSpace", targetSpace); }
};

class VirtualCamera : public Behaviour {
public:
    VirtualCamera() = default;
    ~VirtualCamera() override;

    int priority() const { return priority_; }
    void SetPriority(int priority);
    Transform* follow() const { return follow_.get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* lookAt() const { return lookAt_.get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }
    FollowBody& body() { return body_; }
    Vector3 lookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(const Vector3& o) { lookAtOffset_ = o; }
    float lookAtDamping() const { return lookAtDamping_; }
    void SetLookAtDamping(float seconds) { lookAtDamping_ = seconds; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    // Where on the screen this view is centred (Camera::lensShift), carried by its pose.
    Vector2 lensShift() const { return lensShift_; }
    void SetLensShift(const Vector2& shift) { lensShift_ = shift; }

    VirtualCameraId id() const { return id_; }
    // Enabled on an active object, and so a candidate for the brain (or its group).
    bool isLive() const;
    // The pose computed this frame (or the last one computed); before any, its transform's.
    CameraPose state() const;
    // The group camera driving this one, or null for a top-level camera.
    VirtualCamera* parentCamera() const { return parent_; }
    void SetParentCamera(VirtualCamera* parent);

    // Called by the module once a frame while live, children before their group. `firstFrame` is the
    // first call since the camera went live: it takes its wanted pose at once, without damping.
    virtual void UpdateCameraState(float dt, bool firstFrame);
    // Called by the module on every live camera before any pose is computed: group cameras mark the
    // cameras they drive as their children here.
    virtual void LinkChildren() {}

    template <class V> void Fields(V& v) {
        v("priority", priority_); v("follow", follow_); v("lookAt", lookAt_); v("body", body_);
        v("lookAtOffset", lookAtOffset_); v("lookAtDamping", lookAtDamping_); v("fieldOfView", fieldOfView_);
        v("lensShift", lensShift_);
    }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Moves towards `wanted` (damped by the body unless first), turns towards `aim` plus the look-at
    // offset (when there is one), writes the result to this camera's transform and returns it as a pose.
    CameraPose Track(const Vector3& wanted, Transform* aim, float dt, bool firstFrame);
    void PushPose(const CameraPose& pose);
    CameraSystem* system() const;

    // 1 - e^(-k dt): the share of the remaining way covered this frame for a damping time.
    static float DampFactor(float damping, float dt);

private:
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    FollowBody body_;
    Vector3 lookAtOffset_{0};
    float lookAtDamping_ = 0;
    float fieldOfView_ = 60;
    Vector2 lensShift_{0};
    VirtualCamera* parent_ = nullptr;
    VirtualCameraId id_;
};

}  // namespace tf
