// ClearShotCamera: shows the child with the best view of its target. Children of higher priority win;
// of equal priority, the one that sees the target (its look-at target, else its follow target) nearest
// the centre of its view, in front of it. It changes its pick only when another child is better by more
// than `switchMargin` degrees, so two near-equal shots do not flicker.
//   {"$type": "ClearShotCamera", "childCameras": [{"$id": 4}, {"$id": 5}], "defaultBlend": {"style": 1, "time": 1}}
#pragma once

#include "engine/camera/CameraGroup.h"

namespace tf {

class ClearShotCamera final : public CameraGroup {
public:
    float switchMargin = 2;

    template <class V> void Fields(V& v) { CameraGroup::Fields(v); v("switchMargin", switchMargin); }
    TF_VISIT_FIELDS

protected:
    VirtualCamera* SelectChild(float dt, bool firstFrame) override;
};

}  // namespace tf
