/*
 * Animates the menu body's local scale: Play sets the start scale, then hands Run a StepTransition
 * routine whose callbacks write each later scale. SetToFrom and SetToTo stop a running transition
 * first, so that it can't overwrite the pose they set.
 */
#include "MorvalenTools/menus/transitions/Scale.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Scale, "Scale", "MorvalenTools.Menus.Transitions.Scale");

void Scale::Play(Menu& menu, std::function<void()> onEnd) {
    tf::Ref<Body> body = menu.GetBody();
    if (!body) {
        tf::Log::Error("[Transition] " + menu.ID() + " has no body to scale!");
        // Still ends properly, so a caller waiting on onEnd is not left hanging.
        End(&menu, onEnd);
        return;
    }
    // Copied so the lambdas capture values rather than this asset, whose fields may change
    // mid-run.
    const tf::Vector3 from = _from, to = _to;
    const float duration = _duration;
    tf::AnimationCurve curve = _curve;
    body->transform()->SetLocalScale(from);
    Run(menu, StepTransition(
                  &menu, duration,
                  [=](double t) {
                      // From 0 to 1 over 0.25 s without a curve, t = 0.125 gives scale 0.5.
                      if (body) body->transform()->SetLocalScale(from + CurveProgress(t, duration, curve) * (to - from));
                  },
                  [=] {
                      if (body) body->transform()->SetLocalScale(to);
                  },
                  std::move(onEnd)));
}

void Scale::SetToFrom(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) b->transform()->SetLocalScale(_from);
}

void Scale::SetToTo(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) b->transform()->SetLocalScale(_to);
}

}  // namespace MorvalenTools::Menus::Transitions
