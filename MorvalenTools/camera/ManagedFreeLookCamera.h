// ManagedFreeLookCamera: a managed camera whose virtual camera is a free-look orbit rig. At set-up it caches
// that typed view (`freeLookCamera`), or nothing when the camera on the object is of another kind.
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/camera/FreeLookCamera.h"

namespace MorvalenTools::CameraManager {

class ManagedFreeLookCamera : public ManagedCamera {
public:
    tf::FreeLookCamera* freeLookCamera() const { return freeLookCamera_.get(); }

    void Setup() override;

    template <class V> void Fields(V& v) { ManagedCamera::Fields(v); }
    TF_VISIT_FIELDS

private:
    tf::Ref<tf::FreeLookCamera> freeLookCamera_;
};

}  // namespace MorvalenTools::CameraManager
