// ManagedVirtualCamera: a managed camera whose virtual camera is a plain virtual camera (fixed, or following
// a target). At set-up it caches that typed view (`virtualCamera`), or nothing when the camera on the object
// is of another kind.
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/camera/VirtualCamera.h"

namespace MorvalenTools::CameraManager {

class ManagedVirtualCamera : public ManagedCamera {
public:
    tf::VirtualCamera* virtualCamera() const { return virtualCamera_.get(); }
    // The body that keeps the camera at its offset from the follow target (null with no plain camera).
    tf::FollowBody* body() const { return virtualCamera() ? &virtualCamera()->body() : nullptr; }
    void Setup() override;

    template <class V> void Fields(V& v) { ManagedCamera::Fields(v); }
    TF_VISIT_FIELDS

private:
    tf::Ref<tf::VirtualCamera> virtualCamera_;
};

}  // namespace MorvalenTools::CameraManager
