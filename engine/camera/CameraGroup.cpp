/*
 * Shows one chosen child through this group's own pose. Children are updated before their group,
 * so the state read here is this frame's. When the choice changes, the blend starts from the last
 * output, even half-way through another blend.
 */
#include "engine/camera/CameraGroup.h"

namespace tf {

void CameraGroup::LinkChildren() {
    for (auto& c : childCameras)
        if (c && c->parentCamera() != this) c->SetParentCamera(this);
}

void CameraGroup::UpdateCameraState(float dt, bool firstFrame) {
    VirtualCamera* child = SelectChild(dt, firstFrame);
    if (child != liveChild_.get()) {
        const CameraBlendDefinition& blend = BlendInto(child);
        // Cuts on the first frame and whenever either side of the change has no child.
        if (firstFrame || !liveChild_ || !child || blend.IsCut())
            blend_.Clear();
        else
            blend_.Start(output_, blend);
        liveChild_ = child;
    } else if (blend_.active()) {
        blend_.Advance(dt);
        if (blend_.IsComplete()) blend_.Clear();
    }
    if (!child) {
        output_ = {transform()->position(), transform()->rotation(), fieldOfView()};
    } else {
        CameraPose target = child->state();
        output_ = blend_.active() ? blend_.Evaluate(target) : target;
    }
    PushPose(output_);
}

}  // namespace tf
