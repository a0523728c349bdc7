// DollyCamera: a camera on a track. The track is a polyline of world points; `pathPosition` places the
// camera along it (0 at the first point, 1 at the last, by length). With `autoDolly` and a follow target
// the camera slides to the point of the track nearest the target instead. The body's damping smooths the
// ride; the look-at target (with its offset) aims it.
//   {"$type": "DollyCamera", "path": [[-6, 2, -4], [0, 2, -6], [6, 2, -4]], "autoDolly": true,
//    "follow": {"$id": 3}, "lookAt": {"$id": 3}}
#pragma once

#include "engine/camera/VirtualCamera.h"

#include <vector>

namespace tf {

class DollyCamera final : public VirtualCamera {
public:
    std::vector<Vector3> path;
    float pathPosition = 0;  // 0..1 along the track, by length
    bool autoDolly = false;

    // The point at a normalised position along the track (its transform's position with no track).
    Vector3 PointAt(float position) const;
    // The normalised position of the track's point nearest `point`.
    float NearestPosition(const Vector3& point) const;

    void UpdateCameraState(float dt, bool firstFrame) override;

    template <class V> void Fields(V& v) {
        VirtualCamera::Fields(v);
        v("path", path); v("pathPosition", pathPosition); v("autoDolly", autoDolly);
    }
    TF_VISIT_FIELDS

private:
    float Length() const;
};

}  // namespace tf
