// FreeLookCamera: orbits its follow target at a radius and height, at an angle about the world's up axis
// that turns by orbitSpeed degrees a second (0: it stays), and looks at its look-at target (or the follow
// target when it has none). The body's damping smooths the orbit position.
//   {"$type": "FreeLookCamera", "follow": {"$id": 3}, "orbitRadius": 7, "orbitHeight": 3, "orbitAngle": 30,
//    "orbitSpeed": 12}
#pragma once

#include "engine/camera/VirtualCamera.h"

namespace tf {

class FreeLookCamera final : public VirtualCamera {
public:
    float orbitRadius = 6;
    float orbitHeight = 2;
    float orbitAngle = 0;  // degrees about +y; 0 puts the camera behind the target (-z)
    float orbitSpeed = 0;  // degrees per second

    // Where the orbit puts the camera now (without damping).
    Vector3 OrbitPoint() const;

    void UpdateCameraState(float dt, bool firstFrame) override;

    template <class V> void Fields(V& v) {
        VirtualCamera::Fields(v);
        v("orbitRadius", orbitRadius); v("orbitHeight", orbitHeight); v("orbitAngle", orbitAngle); v("orbitSpeed", orbitSpeed);
    }
    TF_VISIT_FIELDS
};

}  // namespace tf
