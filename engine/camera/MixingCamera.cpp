/*
 * Folds the poses of the live children into one pose with a running average and publishes it
 * without moving its own transform.
 */
#include "engine/camera/MixingCamera.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(MixingCamera, "MixingCamera");

void MixingCamera::SetWeight(int index, float weight) {
    if (index < 0) return;
    // Gaps are filled with 1, the value GetWeight reports for missing entries, so growing the list
    // changes no other child's weight.
    if (static_cast<std::size_t>(index) >= weights.size()) weights.resize(index + 1, 1.f);
    weights[index] = weight;
}

float MixingCamera::GetWeight(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < weights.size() ? weights[index] : 1.f;
}

void MixingCamera::UpdateCameraState(float, bool) {
    // This pose survives only if no child contributes. The first contributor replaces it, so with
    // weights 1 and 3 the second child then blends in by 3/4.
    CameraPose mixed{transform()->position(), transform()->rotation(), fieldOfView()};
    float total = 0;
    for (std::size_t i = 0; i < childCameras.size(); ++i) {
        VirtualCamera* c = childCameras[i].get();
        float w = GetWeight(static_cast<int>(i));
        if (!c || !c->isLive() || w <= 0) continue;
        total += w;
        // A running weighted average: each child pulls the mix by its share of the weight so far.
        mixed = total == w ? c->state() : CameraPose::Lerp(mixed, c->state(), w / total);
    }
    PushPose(mixed);
}

}  // namespace tf
