// ManagedBlendListCamera: a managed camera whose virtual camera is a blend list (plays its child cameras in
// sequence). At set-up it caches that typed view (`blendListCamera`), or nothing when the camera on the
// object is of another kind.
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/camera/BlendListCamera.h"

namespace MorvalenTools::CameraManager {

class ManagedBlendListCamera : public ManagedCamera {
public:
    tf::BlendListCamera* blendListCamera() const { return blendListCamera_.get(); }

    void Setup() override;

    template <class V> void Fields(V& v) { ManagedCamera::Fields(v); }
    TF_VISIT_FIELDS

private:
    tf::Ref<tf::BlendListCamera> blendListCamera_;
};

}  // namespace MorvalenTools::CameraManager
