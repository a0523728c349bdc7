// MixingCamera: a weighted mix of its live children: positions and fields of view are averaged by weight,
// rotations slerped in the same proportions. weights[i] belongs to childCameras[i] (missing weights are 1;
// zero or negative weights leave the child out). Animating the weights moves the view between the shots.
//   {"$type": "MixingCamera", "childCameras": [{"$id": 4}, {"$id": 5}], "weights": [0.25, 0.75]}
#pragma once

#include "engine/camera/CameraGroup.h"

#include <vector>

namespace tf {

class MixingCamera final : public CameraGroup {
public:
    std::vector<float> weights;

    void SetWeight(int index, float weight);
    float GetWeight(int index) const;

    void UpdateCameraState(float dt, bool firstFrame) override;

    template <class V> void Fields(V& v) { CameraGroup::Fields(v); v("weights", weights); }
    TF_VISIT_FIELDS

protected:
    VirtualCamera* SelectChild(float, bool) override { return nullptr; }
};

}  // namespace tf
