/*
 * Turns a tween's progress into a fading back-and-forth offset by blending between waypoints, one
 * per swing.
 */
#include "engine/tween/PunchTween.h"

namespace tf::detail {

// Fractions are cut: vibrato 4 over 0.5 gives 4 swings, vibrato 0 the minimum of 2.
int PunchSwings(int vibrato, float duration) {
    const float swings = 2.f * static_cast<float>(vibrato) * duration;
    return swings >= 2.f ? static_cast<int>(swings) : 2;
}

Vector3 PunchWaypoint(const Vector3& punch, int i, int n, float elasticity) {
    if (i >= n - 1) return Vector3(0);
    if (i == 0) return punch;
    // With n = 4 and elasticity 0.5 the waypoints are 1, -0.375, 0.5 and 0 times the punch.
    const float decay = 1.f - static_cast<float>(i) / static_cast<float>(n);
    return (i % 2 != 0) ? punch * (-elasticity * decay) : punch * decay;
}

Vector3 PunchOffset(const Vector3& punch, float p, int n, float elasticity) {
    const float x = p * static_cast<float>(n);
    // At p = 1 the clamp stays on the last swing with s = 1.
    const int swing = std::min(static_cast<int>(x), n - 1);
    const float s = x - static_cast<float>(swing);
    const Vector3 from = swing == 0 ? Vector3(0) : PunchWaypoint(punch, swing - 1, n, elasticity);
    const Vector3 to = PunchWaypoint(punch, swing, n, elasticity);
    const float k = 0.5f - 0.5f * std::cos(Mathf::PI * s);  // at rest at both extremes of a swing
    return from + (to - from) * k;
}

}  // namespace tf::detail
