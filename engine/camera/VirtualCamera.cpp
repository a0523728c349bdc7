/*
 * A virtual camera turns its follow and look-at targets into a pose and stores that pose in the
 * CameraSystem slot named by id_. Enabling registers the slot and makes it live; UpdateCameraState
 * then computes a pose through Track and publishes it with PushPose. The camera's own transform
 * holds the damped position and rotation from one update to the next.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraModule.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace tf {

TF_REGISTER_TYPE(VirtualCamera, "VirtualCamera");

VirtualCamera::~VirtualCamera() {
    if (auto* s = system()) s->Unregister(id_);
}

CameraSystem* VirtualCamera::system() const { return CameraSystem::Find(); }

void VirtualCamera::SetPriority(int priority) {
    priority_ = priority;
    if (auto* s = system()) s->SetPriority(id_, priority);
}

// parent_ is kept here as well as in the slot, so OnEnable can apply it to a slot registered
// later.
void VirtualCamera::SetParentCamera(VirtualCamera* parent) {
    parent_ = parent;
    if (auto* s = system()) s->SetChild(id_, parent != nullptr);
}

bool VirtualCamera::isLive() const {
    auto* s = system();
    return s && s->IsLive(id_);
}

CameraPose VirtualCamera::state() const {
    if (auto* s = system(); s && s->Contains(id_)) return s->Pose(id_);
    return {transform()->position(), transform()->rotation(), fieldOfView_, lensShift_};
}

// A camera enabled again keeps its slot and id; only the first enable, or a lost slot, registers a
// new one. Disabling just ends its liveness.
void VirtualCamera::OnEnable() {
    EngineLoop* loop = EngineLoop::current();
    if (!loop) return;
    CameraSystem* s = CameraModule::Of(*loop);
    if (!s) return;
    if (!s->Contains(id_)) id_ = s->Register(this, {transform()->position(), transform()->rotation(), fieldOfView_, lensShift_}, priority_);
    s->SetChild(id_, parent_ != nullptr);
    s->SetLive(id_, true);
}

void VirtualCamera::OnDisable() {
    if (auto* s = system()) s->SetLive(id_, false);
}

// The result does not depend on how time is split into frames. With damping 0.5 and dt 0.1 it is
// about 0.60, leaving 0.40 of the way; two steps of 0.05 each leave 0.63, and 0.63 * 0.63 is again
// 0.40.
float VirtualCamera::DampFactor(float damping, float dt) {
    if (damping <= 0) return 1;
    return 1 - std::exp(-4.6051702f * dt / damping);  // ln 100: 99 % of the way in `damping` seconds
}

CameraPose VirtualCamera::Track(const Vector3& wanted, Transform* aim, float dt, bool firstFrame) {
    Transform* t = transform();
    Vector3 position = wanted;
    if (!firstFrame) {
        Vector3 current = t->position();
        for (int k = 0; k < 3; ++k)
            position[k] = current[k] + (wanted[k] - current[k]) * DampFactor(body_.damping[k], dt);
    }
    Quaternion rotation = t->rotation();
    if (aim) {
        // Aims from the damped position, not from the wanted one, so the target stays in view
        // while the camera lags behind.
        Vector3 direction = aim->position() + lookAtOffset_ - position;
        // With the aim point practically at the camera there is no direction to look in, so the
        // current rotation is kept.
        if (glm::dot(direction, direction) > 1e-10f) {
            Quaternion wantedRotation = Quaternion::LookRotation(direction);
            rotation = firstFrame ? wantedRotation
                                  : Quaternion::Slerp(rotation, wantedRotation, DampFactor(lookAtDamping_, dt));
        }
    }
    t->SetPositionAndRotation(position, rotation);
    return {position, rotation, fieldOfView_, lensShift_};
}

void VirtualCamera::PushPose(const CameraPose& pose) {
    if (auto* s = system()) s->SetPose(id_, pose);
}

void VirtualCamera::UpdateCameraState(float dt, bool firstFrame) {
    Transform* target = follow_.get();
    if (!target && !lookAt_) {
        PushPose({transform()->position(), transform()->rotation(), fieldOfView_, lensShift_});
        return;
    }
    // With only a look-at target the wanted position is the camera's own, so Track turns it
    // without moving it. In target space, an offset of (0, 2, -6) becomes (-6, 2, 0) for a target
    // turned 90 degrees about +y.
    Vector3 wanted = transform()->position();
    if (target)
        wanted = target->position() + (body_.targetSpace ? target->rotation() * body_.followOffset : body_.followOffset);
    PushPose(Track(wanted, lookAt_.get(), dt, firstFrame));
}

}  // namespace tf
