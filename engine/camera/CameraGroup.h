// CameraGroup: the base of the virtual cameras whose view comes from child virtual cameras (clear shot,
// blend list, state-driven). The children are listed in `childCameras` (authored references, usually the
// group's own child objects); they never compete for the brain on their own. Each frame the group picks
// one live child and shows its pose, blending with `defaultBlend` (or the kind's own choice) when the
// pick changes. With no live child it shows its own transform.
#pragma once

#include "engine/camera/VirtualCamera.h"

#include <vector>

namespace tf {

class CameraGroup : public VirtualCamera {
public:
    std::vector<Ref<VirtualCamera>> childCameras;
    CameraBlendDefinition defaultBlend{CameraBlendStyle::EaseInOut, 1};

    // The child shown now (or blended to); null when none is live.
    VirtualCamera* liveChild() const { return liveChild_.get(); }
    bool IsBlending() const { return blend_.active() && !blend_.IsComplete(); }

    void UpdateCameraState(float dt, bool firstFrame) override;

    template <class V> void Fields(V& v) {
        VirtualCamera::Fields(v);
        v("childCameras", childCameras); v("defaultBlend", defaultBlend);
    }

protected:
    // The child to show this frame (a live one, or null).
    virtual VirtualCamera* SelectChild(float dt, bool firstFrame) = 0;
    // How to blend into `child`.
    virtual const CameraBlendDefinition& BlendInto(VirtualCamera* /*child*/) const { return defaultBlend; }
    // Marks the listed children as driven by this group (again, should the list change).
    void LinkChildren() override;

private:
    Ref<VirtualCamera> liveChild_;
    CameraBlend blend_;
    CameraPose output_;
};

}  // namespace tf
