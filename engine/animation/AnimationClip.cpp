/*
 * Checks and stores keyframe channels, then evaluates them at a given time. AddChannel is the
 * gate: Sample relies on its checks for a non-empty, strictly increasing key list and the right
 * number of values. Apply runs Sample and converts the four-component result into the matching
 * part of a bone's pose. Times outside the keys hold the first or last value, so looping is left
 * to the caller.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(AnimationClip, "AnimationClip");

namespace {
// Blends in a straight line and scales back to unit length. If the sum has almost no length, a is
// returned to avoid dividing by zero.
Vector4 Nlerp(const Vector4& a, Vector4 b, float t) {
    if (glm::dot(a, b) < 0) b = -b;  // the shortest way round
    Vector4 r = a + (b - a) * t;
    float len = glm::length(r);
    return len > 1e-12f ? r / len : a;
}

Vector4 Slerp(const Vector4& a, Vector4 b, float t) {
    float d = glm::dot(a, b);
    if (d < 0) {
        b = -b;
        d = -d;
    }
    // Close rotations make the sine below nearly zero, so they take the straight blend, which
    // hardly differs at such small angles.
    if (d > 0.9995f) return Nlerp(a, b, t);
    float theta = std::acos(std::min(d, 1.f));
    float s = std::sin(theta);
    return a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s);
}
}  // namespace

// All checks come before the first change, so a refused channel leaves the clip and its length as
// they were.
bool AnimationClip::AddChannel(ClipChannel channel, std::string& error) {
    const std::size_t keys = channel.times.size();
    const std::size_t per = channel.interpolation == ClipInterpolation::CubicSpline ? 3 : 1;
    if (keys == 0) {
        error = "channel of '" + channel.target + "' has no keys";
        return false;
    }
    if (channel.values.size() != keys * per) {
        error = "channel of '" + channel.target + "' has " + std::to_string(channel.values.size()) + " values for " +
                std::to_string(keys) + " keys";
        return false;
    }
    for (std::size_t i = 0; i < keys; ++i) {
        // Equal neighbouring times are refused too, since Sample divides by the gap between two
        // keys.
        if (!std::isfinite(channel.times[i]) || (i > 0 && !(channel.times[i] > channel.times[i - 1]))) {
            error = "channel of '" + channel.target + "': key times do not increase";
            return false;
        }
    }
    length_ = std::max(length_, channel.times.back());
    channels_.push_back(std::move(channel));
    return true;
}

Vector4 AnimationClip::Sample(int index, float time) const {
    const ClipChannel& c = channels_[static_cast<std::size_t>(index)];
    const auto& t = c.times;
    const bool rotation = c.path == ClipPath::Rotation;
    const bool cubic = c.interpolation == ClipInterpolation::CubicSpline;
    // A cubic key takes three entries with the value in the middle, so key 2 reads entry 7;
    // otherwise the key number is the index.
    auto value = [&](std::size_t k) { return c.values[cubic ? k * 3 + 1 : k]; };
    if (time <= t.front() || t.size() == 1) return value(0);
    if (time >= t.back()) return value(t.size() - 1);
    // The key at or before `time`.
    std::size_t k = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin()) - 1;
    // The early returns above guarantee that key k + 1 exists. With keys at 0, 0.5 and 1, time 0.6
    // gives k = 1, dt = 0.5 and u = 0.2.
    const float dt = t[k + 1] - t[k];
    const float u = (time - t[k]) / dt;
    switch (c.interpolation) {
        case ClipInterpolation::Step: return value(k);
        case ClipInterpolation::Linear: return rotation ? Slerp(value(k), value(k + 1), u) : glm::mix(value(k), value(k + 1), u);
        case ClipInterpolation::CubicSpline: {
            // Hermite: p0, its out-tangent, p1, its in-tangent; tangents are per second.
            const Vector4 p0 = c.values[k * 3 + 1], m0 = c.values[k * 3 + 2] * dt;
            const Vector4 p1 = c.values[(k + 1) * 3 + 1], m1 = c.values[(k + 1) * 3] * dt;
            const float u2 = u * u, u3 = u2 * u;
            // Halfway, at u = 0.5, the weights are 0.5 for both values, 0.125 for the out-tangent
            // and -0.125 for the in-tangent. Such a sum need not have unit length, so rotations
            // are normalized afterwards.
            Vector4 r = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
            if (rotation) {
                float len = glm::length(r);
                r = len > 1e-12f ? r / len : p0;
            }
            return r;
        }
    }
    return value(k);
}

// Writes one part of the pose and leaves the others alone, so several channels can fill the same
// bone in turn.
void AnimationClip::Apply(int index, float time, BonePose& pose) const {
    const Vector4 v = Sample(index, time);
    switch (channels_[static_cast<std::size_t>(index)].path) {
        case ClipPath::Translation: pose.position = Vector3(v); break;
        // The quaternion constructor takes w first, while the keys store it last.
        case ClipPath::Rotation: pose.rotation = Quaternion(v.w, v.x, v.y, v.z); break;
        case ClipPath::Scale: pose.scale = Vector3(v); break;
    }
}

}  // namespace tf
