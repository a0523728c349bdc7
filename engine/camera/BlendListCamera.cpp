/*
 * Maps the time since this camera went live to a shot, whose camera CameraGroup then shows or
 * blends to. Cameras named only in the shots are linked as children too, so they are posed before
 * the group.
 */
#include "engine/camera/BlendListCamera.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace tf {

TF_REGISTER_TYPE(BlendListCamera, "BlendListCamera");

// The shots' cameras are this group's children, whether or not they are listed there too.
void BlendListCamera::LinkChildren() {
    CameraGroup::LinkChildren();
    for (auto& s : shots)
        if (s.camera && s.camera->parentCamera() != this) s.camera->SetParentCamera(this);
}

VirtualCamera* BlendListCamera::SelectChild(float dt, bool firstFrame) {
    if (shots.empty()) {
        current_ = -1;
        return nullptr;
    }
    elapsed_ = firstFrame ? 0 : elapsed_ + dt;
    float total = 0;
    for (const auto& s : shots) total += std::max(0.f, s.hold);
    float t = elapsed_;
    // With holds of 2 and 3, an elapsed 6 loops to 1, which is shot 0; without loop, 1 is left
    // over and the last shot stays.
    if (loop && total > 0) t = std::fmod(t, total);
    current_ = static_cast<int>(shots.size()) - 1;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        float hold = std::max(0.f, shots[i].hold);
        if (t < hold) {
            current_ = static_cast<int>(i);
            break;
        }
        t -= hold;
    }
    VirtualCamera* c = shots[current_].camera.get();
    return c && c->isLive() ? c : nullptr;
}

const CameraBlendDefinition& BlendListCamera::BlendInto(VirtualCamera* child) const {
    // A camera listed in several shots gets the first one's blend.
    for (const auto& s : shots)
        if (s.camera.get() == child) return s.blend;
    return defaultBlend;
}

}  // namespace tf
