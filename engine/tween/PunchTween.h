// PunchTween<T>: an oscillation around the start value (read when the tween starts) that ends exactly
// on it. The value first swings by `punch`, then back and forth with a magnitude that falls off
// linearly to zero. `vibrato` is oscillations (one swing out and one back) per second of duration,
// at least one in all; `elasticity` (0..1) is how far each back swing passes the start, relative to
// the forward one: 0 never crosses the start, 1 swings as far back as forward. The tween's ease maps its time onto the
// swings; each swing itself turns smoothly at its extremes.
// T is Vector3 (the punch is added: positions, scales) or Quaternion (the punch is Euler degrees
// applied on top of the start rotation).
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace tf {

namespace detail {
// The offset at the end of swing i of n: the first swing goes to +punch, odd swings go back past the
// start, the last returns to it.
Vector3 PunchWaypoint(const Vector3& punch, int i, int n, float elasticity);
// The offset at eased progress p (0..1) of a punch of n swings.
Vector3 PunchOffset(const Vector3& punch, float p, int n, float elasticity);
int PunchSwings(int vibrato, float duration);
inline Vector3 ApplyPunch(const Vector3& start, const Vector3& offset) { return start + offset; }
inline Quaternion ApplyPunch(const Quaternion& start, const Vector3& offset) { return start * Quaternion::Euler(offset); }
}  // namespace detail

template <class T>
class PunchTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    PunchTween(Getter getter, Setter setter, Vector3 punch, float duration, int vibrato, float elasticity)
        : Tween(duration),
          setter_(std::move(setter)),
          punch_(punch),
          swings_(detail::PunchSwings(vibrato, duration)),
          elasticity_(std::clamp(elasticity, 0.f, 1.f)),
          getter_(std::move(getter)) {}

    Vector3 punch() const { return punch_; }
    int swings() const { return swings_; }
    T startValue() const { return start_; }

protected:
    void Startup() override {
        if (getter_) start_ = getter_();
    }
    void Render(float position, bool atEnd) override {
        if (!setter_) return;
        if (atEnd) {
            setter_(start_);
            return;
        }
        const float p = std::clamp(Eased(position), 0.f, 1.f);
        setter_(detail::ApplyPunch(start_, detail::PunchOffset(punch_, p, swings_, elasticity_)));
    }

private:
    Setter setter_;
    Vector3 punch_;
    int swings_;
    float elasticity_;
    T start_{};
    Getter getter_;  // read once, at start
};

}  // namespace tf
