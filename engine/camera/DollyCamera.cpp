/*
 * Converts a length-based position on a polyline to a world point and back, and places the camera
 * there. Each update optionally overwrites pathPosition from the follow target, turns it into a
 * point, then lets the inherited Track damp and aim before PushPose publishes. Lengths are
 * measured afresh on each call, so no cached total has to follow edits to path.
 */
#include "engine/camera/DollyCamera.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(DollyCamera, "DollyCamera");

float DollyCamera::Length() const {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
    return total;
}

Vector3 DollyCamera::PointAt(float position) const {
    if (path.empty()) return transform()->position();
    float remaining = Mathf::Clamp01(position) * Length();
    for (std::size_t i = 1; i < path.size(); ++i) {
        float segment = glm::length(path[i] - path[i - 1]);
        // With segments of length 3 and 1, position 0.5 leaves 2 to walk, two thirds into the
        // first. Repeated points give zero-length segments, which must not be divided by.
        if (remaining <= segment && segment > 0) return path[i - 1] + (path[i] - path[i - 1]) * (remaining / segment);
        remaining -= segment;
    }
    return path.back();
}

float DollyCamera::NearestPosition(const Vector3& point) const {
    const float total = Length();
    if (path.size() < 2 || total <= 0) return 0;
    float best = 0, bestDistance = INFINITY, along = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        Vector3 a = path[i - 1], ab = path[i] - a;
        float segment = glm::length(ab);
        float t = segment > 0 ? std::clamp(glm::dot(point - a, ab) / (segment * segment), 0.f, 1.f) : 0.f;
        float d = glm::length(a + ab * t - point);
        // The strict comparison keeps the earliest point when two are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = (along + t * segment) / total;
        }
        along += segment;
    }
    return best;
}

void DollyCamera::UpdateCameraState(float dt, bool firstFrame) {
    if (autoDolly && follow()) pathPosition = NearestPosition(follow()->position());
    PushPose(Track(PointAt(pathPosition), lookAt(), dt, firstFrame));
}

}  // namespace tf
