// ValueTween<T>: a tween of one value through a setter, from a start value to an end value.
// The start value is either read through a getter when the tween starts (after its delay) or given.
// T is float, Vector2, Vector3, Color or Quaternion (rotations interpolate spherically).
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <utility>

namespace tf {

namespace detail {
// Exact at the end points, unclamped in between (Back and Elastic overshoot).
inline float Interpolate(float a, float b, float e) { return e == 1.f ? b : (e == 0.f ? a : a + (b - a) * e); }
inline Vector2 Interpolate(const Vector2& a, const Vector2& b, float e) {
    return e == 1.f ? b : (e == 0.f ? a : a + (b - a) * e);
}
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float e) {
    return e == 1.f ? b : (e == 0.f ? a : a + (b - a) * e);
}
inline Color Interpolate(const Color& a, const Color& b, float e) {
    return e == 1.f ? b : (e == 0.f ? a : a + (b - a) * e);
}
inline Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float e) {
    if (e == 1.f) return b;
    if (e == 0.f) return a;
    return glm::slerp(static_cast<const glm::quat&>(a), static_cast<const glm::quat&>(b), e);
}
}  // namespace detail

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // From the getter's value at start to `end`.
    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), setter_(std::move(setter)), to_(end), getter_(std::move(getter)) {}
    // From `from` to `to`.
    ValueTween(T from, T to, float duration, Setter setter)
        : Tween(duration), setter_(std::move(setter)), from_(from), to_(to) {}

    T startValue() const { return from_; }
    T endValue() const { return to_; }

protected:
    void Startup() override {
        if (getter_) from_ = getter_();
    }
    void Render(float position, bool /*atEnd*/) override {
        if (setter_) setter_(detail::Interpolate(from_, to_, Eased(position)));
    }

private:
    // In the order the frame's update reads them; the getter is read once, at start.
    Setter setter_;
    T from_{};
    T to_{};
    Getter getter_;
};

}  // namespace tf
