// The shared mechanics of the body transitions: progress on real time with an optional curve, and the
// routine that steps a transition once per frame until its total duration has passed.
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"
#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

#include <algorithm>
#include <functional>

namespace MorvalenTools::Menus::Transitions {

// Progress t / duration through the curve (linear without keys); not clamped.
inline float CurveProgress(double elapsed, float duration, const tf::AnimationCurve& curve) {
    const float p = duration > 0 ? static_cast<float>(elapsed / duration) : 1.f;
    return curve.length() > 0 ? curve.Evaluate(p) : p;
}

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// One track of a transition that starts `delay` seconds in and lasts `duration`: `from` until its delay
// has passed, `to` (exactly) once it is over, the curve's way between them in the meantime. Alpha
// tracks clamp their progress to 0..1 (an overshooting curve must not make a group see-through twice).
template <class T>
T TrackValue(double t, float delay, float duration, const tf::AnimationCurve& curve, const T& from, const T& to,
             bool clampProgress = false) {
    if (t < delay) return from;
    if (t - delay >= duration) return to;
    float k = CurveProgress(t - delay, duration, curve);
    if (clampProgress) k = Clamp01(k);
    return from + k * (to - from);
}

// Runs at once: step(0), then step(elapsed) once per frame while elapsed < total (real time), then
// finish() and the end callback. Stops quietly if the menu goes away.
tf::Routine StepTransition(tf::Ref<Menu> menu, float total, std::function<void(double)> step,
                           std::function<void()> finish, std::function<void()> onEnd);

// The body's rectangle size, for positions given as fractions of it.
tf::Vector2 BodySize(Menu& menu);

// One track's values and timing, as the transitions' properties author them.
template <class T> struct BodyTrack {
    T from, to;
    float delay, duration;
    tf::AnimationCurve curve;
};

// A fade and one other track on the menu body together (MoveAndFade, Pop): poses the start at once,
// then steps both on real time; pose(body, alpha, value) applies one moment. A menu without a body
// logs "[Transition] <id> has no body to <verb>!" and ends at once.
template <class T, class Pose>
void PlayFadeWith(Menu& menu, std::function<void()> onEnd, const char* verb, const BodyTrack<float>& fade,
                  const BodyTrack<T>& other, Pose pose) {
    tf::Ref<Body> body = menu.GetBody();
    if (!body) {
        tf::Log::Error("[Transition] " + menu.ID() + " has no body to " + verb + "!");
        Transition::End(&menu, onEnd);
        return;
    }
    const float total = std::max(fade.delay + fade.duration, other.delay + other.duration);
    pose(*body, fade.from, other.from);
    Transition::Run(menu, StepTransition(
                              &menu, total,
                              [=](double t) {
                                  if (!body) return;
                                  pose(*body, TrackValue(t, fade.delay, fade.duration, fade.curve, fade.from, fade.to, true),
                                       TrackValue(t, other.delay, other.duration, other.curve, other.from, other.to));
                              },
                              [=] {
                                  if (body) pose(*body, fade.to, other.to);
                              },
                              std::move(onEnd)));
}

}  // namespace MorvalenTools::Menus::Transitions
