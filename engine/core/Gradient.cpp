/*
 * Evaluates colour and alpha from two separate key lists and joins them into one Color. The
 * setters sort each list by time, which the binary search in EvaluateKeys relies on. Both lists
 * share one mode but may differ in length and key times.
 */
#include "engine/core/Gradient.h"

#include <algorithm>

namespace tf {

namespace {

template <class Key>
void SortKeys(std::vector<Key>& keys) {
    // Stability matters for equal times: between the ends, the first such key closes the segment
    // before it and the last opens the next, which makes a hard edge.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Evaluates one channel set: `get` reads a key's value, `lerp` blends two values.
template <class Key, class Value, class Get, class Lerp>
Value EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Get get, Lerp lerp) {
    if (keys.empty()) return none;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // First key at or after `time`.
    auto hi = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // In Fixed mode a key's value fills the stretch leading up to it: with keys at 0 and 1, time
    // 0.3 gives the value of the key at 1.
    if (mode == GradientMode::Fixed || hi->time == time) return get(*hi);
    const Key& k0 = *(hi - 1);
    const Key& k1 = *hi;
    const float span = k1.time - k0.time;
    // Alpha 1 at 0.2 and 0 at 0.6 give s = 0.25 at time 0.3, so alpha 0.75.
    const float s = span > 0 ? (time - k0.time) / span : 1.f;
    return lerp(get(k0), get(k1), s);
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white(), 0}, {Color::white(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    colorKeys_ = std::move(keys);
    SortKeys(colorKeys_);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    alphaKeys_ = std::move(keys);
    SortKeys(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
    // Only r, g and b are used from this result; the alpha of a colour key has no effect. An empty
    // colour list gives white, an empty alpha list 1.
    const Color rgb = EvaluateKeys(
        colorKeys_, time, mode_, Color::white(), [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float s) {
            return Color(a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s);
        });
    const float alpha = EvaluateKeys(
        alphaKeys_, time, mode_, 1.f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float s) { return a + (b - a) * s; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace tf
