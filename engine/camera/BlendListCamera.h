// BlendListCamera: plays its shots in order, like a camera moving along a path of set-ups: each shot
// holds its child camera for `hold` seconds, after blending into it with its own blend. With `loop` it
// starts again after the last shot; otherwise it stays on the last one. The sequence restarts each time
// the camera goes live.
//   {"$type": "BlendListCamera", "loop": true, "shots": [
//      {"camera": {"$id": 4}, "hold": 2, "blend": {"style": 0, "time": 0}},
//      {"camera": {"$id": 5}, "hold": 3, "blend": {"style": 6, "time": 1.5}}]}
#pragma once

#include "engine/camera/CameraGroup.h"

#include <vector>

namespace tf {

struct BlendListShot {
    Ref<VirtualCamera> camera;
    float hold = 2;
    CameraBlendDefinition blend;

    template <class V> void Fields(V& v) { v("camera", camera); v("hold", hold); v("blend", blend); }
};

class BlendListCamera final : public CameraGroup {
public:
    std::vector<BlendListShot> shots;
    bool loop = false;

    // The shot playing now (-1 with no shots).
    int currentShot() const { return current_; }

    template <class V> void Fields(V& v) { CameraGroup::Fields(v); v("shots", shots); v("loop", loop); }
    TF_VISIT_FIELDS

    void LinkChildren() override;

protected:
    VirtualCamera* SelectChild(float dt, bool firstFrame) override;
    const CameraBlendDefinition& BlendInto(VirtualCamera* child) const override;

private:
    float elapsed_ = 0;
    int current_ = -1;
};

}  // namespace tf
