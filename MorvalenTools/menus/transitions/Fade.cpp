/*
 * Animates the alpha of a menu body's canvas group. Play sets the start value, then hands
 * StepTransition one function for each step and one for the exact end value; SetToFrom and SetToTo
 * jump to either end without animating.
 */
#include "MorvalenTools/menus/transitions/Fade.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/core/Log.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Fade, "Fade", "MorvalenTools.Menus.Transitions.Fade");

namespace {
tf::CanvasGroup* GroupOf(Menu& menu) {
    Body* body = menu.GetBody();
    return body ? body->CanvasGroup() : nullptr;
}
}  // namespace

void Fade::Play(Menu& menu, std::function<void()> onEnd) {
    tf::Ref<tf::CanvasGroup> group = GroupOf(menu);
    if (!group) {
        tf::Log::Error("[Transition] " + menu.ID() + " has no body to fade!");
        End(&menu, onEnd);
        return;
    }
    // Copied to locals so the lambdas capture values and do not depend on this object's fields
    // during the run.
    const float duration = _duration, from = _fromAlpha, to = _toAlpha;
    tf::AnimationCurve curve = _curve;
    group->alpha = Clamp01(from);
    Run(menu, StepTransition(
                  &menu, duration,
                  [=](double t) {
                      // Progress is clamped before blending: from 0.2 to 0.8, progress 0.5 gives
                      // 0.5, and 1.2 still gives 0.8.
                      if (group) group->alpha = Clamp01(from + Clamp01(CurveProgress(t, duration, curve)) * (to - from));
                  },
                  [=] {
                      if (group) group->alpha = Clamp01(to);
                  },
                  std::move(onEnd)));
}

// Stops first, since a step still running would write over this alpha.
void Fade::SetToFrom(Menu& menu) {
    Stop(menu);
    if (tf::CanvasGroup* g = GroupOf(menu)) g->alpha = Clamp01(_fromAlpha);
}

void Fade::SetToTo(Menu& menu) {
    Stop(menu);
    if (tf::CanvasGroup* g = GroupOf(menu)) g->alpha = Clamp01(_toAlpha);
}

}  // namespace MorvalenTools::Menus::Transitions
