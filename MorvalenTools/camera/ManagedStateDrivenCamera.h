// ManagedStateDrivenCamera: a managed camera whose virtual camera is a state-driven camera (the child chosen
// by an animation state). At set-up it caches that typed view (`stateDrivenCamera`), or nothing when the
// camera on the object is of another kind.
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/camera/StateDrivenCamera.h"

namespace MorvalenTools::CameraManager {

class ManagedStateDrivenCamera : public ManagedCamera {
public:
    tf::StateDrivenCamera* stateDrivenCamera() const { return stateDrivenCamera_.get(); }

    void Setup() override;

    template <class V> void Fields(V& v) { ManagedCamera::Fields(v); }
    TF_VISIT_FIELDS

private:
    tf::Ref<tf::StateDrivenCamera> stateDrivenCamera_;
};

}  // namespace MorvalenTools::CameraManager
