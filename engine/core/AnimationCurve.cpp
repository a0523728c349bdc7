/*
 * Keeps keys sorted by time and evaluates the cubic between the two that surround a given time.
 * The constructors and SetKeys sort whole lists, while AddKey inserts in place, and the binary
 * searches depend on that order. Whole lists may contain equal times; AddKey and MoveKey refuse to
 * create them.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace tf {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Flat tangents reduce the cubic to 3s^2 - 2s^3, so a curve from 0 to 1 gives 0.15625 a
    // quarter of the way along.
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Equal times would divide by zero, so the slope falls back to flat.
    const float slope = span != 0 ? (valueEnd - valueStart) / span : 0.f;
    return AnimationCurve{Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

void AnimationCurve::Sort() {
    // A stable sort leaves keys with equal times in the order they were given.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // These two end checks also ensure that the search below finds a key with another before it,
    // so both hi and hi - 1 can be read.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // First key strictly after `time`; the one before it starts the segment.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // Must come before the cubic, where an infinite tangent would yield infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped segment

    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. Keys (0,
    // 0) and (2, 4) with slope 2 give 0.5 + 2 - 0.5 = 2 at time 1.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Clashes are looked for before erasing, so a refused move leaves the curve untouched. The
    // moved key itself is skipped and may keep its time.
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    // The index is counted after the erase: with keys at 0, 1 and 2, moving the first to 1.5
    // returns 1.
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

}  // namespace tf
