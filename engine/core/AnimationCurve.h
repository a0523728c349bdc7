// AnimationCurve: a value over time given by keys, each with a value and in/out tangents, evaluated by
// cubic Hermite interpolation between neighbouring keys. Before the first key and after the last the
// curve holds the end values (clamped ends). An infinite tangent makes the segment a step: it holds
// the left key's value until the right key.
//   AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);   // keys (0,0),(1,1), flat tangents
//   AnimationCurve bump{{0, 0}, {0.5f, 1}, {1, 0}};                 // keys with flat tangents
//   float v = bump.Evaluate(0.25f);
// Used by transitions, animation settings, particles, feedback data and custom tween eases.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace tf {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Two keys with flat tangents: starts and ends at rest (the standard ease-in-out).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two keys whose tangents are the slope between them: a straight line.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](std::size_t index) const { return keys_[index]; }

    // Adds a key with flat tangents, or a full key; returns its index, or -1 when a key already sits
    // at that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index (it may move in the order); returns its new index, or -1.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace tf
