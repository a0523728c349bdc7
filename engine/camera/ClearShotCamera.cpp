/*
 * Ranks the live children by priority, then by how many degrees their target lies off the centre
 * of view, and returns the best for CameraGroup to show. It returns null when no child is live.
 */
#include "engine/camera/ClearShotCamera.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(ClearShotCamera, "ClearShotCamera");

namespace {
// Degrees between the child's forward and its target; 180 when it has no target or the target is behind.
float OffCentre(VirtualCamera& c) {
    Transform* target = c.lookAt() ? c.lookAt() : c.follow();
    if (!target) return 180;
    CameraPose pose = c.state();
    Vector3 to = target->position() - pose.position;
    float length = glm::length(to);
    if (length < 1e-5f) return 0;
    Vector3 forward = pose.rotation * Vec3::forward;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    float cosine = Mathf::Clamp(glm::dot(forward, to / length), -1.f, 1.f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}
}  // namespace

VirtualCamera* ClearShotCamera::SelectChild(float, bool) {
    VirtualCamera* current = liveChild() && liveChild()->isLive() ? liveChild() : nullptr;
    VirtualCamera* best = nullptr;
    float bestScore = 0;
    for (auto& ref : childCameras) {
        VirtualCamera* c = ref.get();
        if (!c || !c->isLive()) continue;
        float score = OffCentre(*c);
        // With a margin of 2, a current shot at 12 degrees scores 10: a rival at 11 loses, one at
        // 9 wins. The margin does not offset priority.
        if (c == current) score -= switchMargin;
        if (!best || c->priority() > best->priority() || (c->priority() == best->priority() && score < bestScore)) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace tf
