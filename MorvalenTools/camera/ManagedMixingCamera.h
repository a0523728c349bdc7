// ManagedMixingCamera: a managed camera whose virtual camera is a mixing camera (a weighted mix of its
// children). At set-up it caches that typed view (`mixingCamera`), or nothing when the camera on the object
// is of another kind.
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/camera/MixingCamera.h"

namespace MorvalenTools::CameraManager {

class ManagedMixingCamera : public ManagedCamera {
public:
    tf::MixingCamera* mixingCamera() const { return mixingCamera_.get(); }

    void Setup() override;

    template <class V> void Fields(V& v) { ManagedCamera::Fields(v); }
    TF_VISIT_FIELDS

private:
    tf::Ref<tf::MixingCamera> mixingCamera_;
};

}  // namespace MorvalenTools::CameraManager
