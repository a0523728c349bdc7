/*
 * Advances an angle each frame and turns it into a point on a circle around the follow target,
 * which the inherited Track damps and aims.
 */
#include "engine/camera/FreeLookCamera.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace tf {

TF_REGISTER_TYPE(FreeLookCamera, "FreeLookCamera");

Vector3 FreeLookCamera::OrbitPoint() const {
    Transform* target = follow();
    Vector3 centre = target ? target->position() : Vector3(0);
    return centre + Quaternion::Euler(0, orbitAngle, 0) * Vector3(0, orbitHeight, -orbitRadius);
}

void FreeLookCamera::UpdateCameraState(float dt, bool firstFrame) {
    // The first frame shows the configured angle unturned.
    if (!firstFrame) orbitAngle += orbitSpeed * dt;
    // Wrapping keeps the sign, so 365 becomes 5 and -365 becomes -5, and the float stays small
    // enough to keep its precision.
    if (orbitAngle >= 360 || orbitAngle <= -360) orbitAngle = std::fmod(orbitAngle, 360.f);
    if (!follow()) {
        PushPose(Track(transform()->position(), lookAt(), dt, firstFrame));
        return;
    }
    PushPose(Track(OrbitPoint(), lookAt() ? lookAt() : follow(), dt, firstFrame));
}

}  // namespace tf
