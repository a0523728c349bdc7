/*
 * Animates the anchored position of a menu body. The authored fractions are multiplied by the body
 * size, and Play passes the resulting positions to StepTransition; SetToFrom and SetToTo compute
 * the same end points and jump there.
 */
#include "MorvalenTools/menus/transitions/Move.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/core/Log.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Move, "Move", "MorvalenTools.Menus.Transitions.Move");

namespace {
tf::RectTransform* RectOf(Menu& menu) {
    Body* body = menu.GetBody();
    return body ? body->RectTransform() : nullptr;
}
}  // namespace

void Move::Play(Menu& menu, std::function<void()> onEnd) {
    tf::Ref<tf::RectTransform> rect = RectOf(menu);
    if (!rect) {
        tf::Log::Error("[Transition] " + menu.ID() + " has no body to move!");
        End(&menu, onEnd);
        return;
    }
    const tf::Vector2 size = BodySize(menu);
    // For a body of 1080 by 1920, _from (1, 0) becomes (1080, 0). The size is read once, so a
    // resize during the slide does not move the end points.
    const tf::Vector2 from = _from * size, to = _to * size;
    const float duration = _duration;
    tf::AnimationCurve curve = _curve;
    rect->SetAnchoredPosition(from);
    Run(menu, StepTransition(
                  &menu, duration,
                  [=](double t) {
                      // Progress is not clamped here: going from 1080 to 0, a progress of 1.1
                      // would give -108.
                      if (rect) rect->SetAnchoredPosition(from + CurveProgress(t, duration, curve) * (to - from));
                  },
                  [=] {
                      if (rect) rect->SetAnchoredPosition(to);
                  },
                  std::move(onEnd)));
}

void Move::SetToFrom(Menu& menu) {
    Stop(menu);
    if (tf::RectTransform* r = RectOf(menu)) r->SetAnchoredPosition(_from * BodySize(menu));
}

void Move::SetToTo(Menu& menu) {
    Stop(menu);
    if (tf::RectTransform* r = RectOf(menu)) r->SetAnchoredPosition(_to * BodySize(menu));
}

}  // namespace MorvalenTools::Menus::Transitions
