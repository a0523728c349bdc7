// ManagedClearShotCamera: a managed camera whose virtual camera is a clear-shot group (shows the child with
// the best view). At set-up it caches that typed view (`clearShotCamera`), or nothing when the camera on the
// object is of another kind.
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/camera/ClearShotCamera.h"

namespace MorvalenTools::CameraManager {

class ManagedClearShotCamera : public ManagedCamera {
public:
    tf::ClearShotCamera* clearShotCamera() const { return clearShotCamera_.get(); }

    void Setup() override;

    template <class V> void Fields(V& v) { ManagedCamera::Fields(v); }
    TF_VISIT_FIELDS

private:
    tf::Ref<tf::ClearShotCamera> clearShotCamera_;
};

}  // namespace MorvalenTools::CameraManager
