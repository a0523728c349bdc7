/*
 * Moves and fades a menu body on one shared clock. Play turns position fractions into canvas
 * positions, and on each step TrackValue works out alpha and position separately from the same
 * time. Pose applies both, for the animation as well as for the jumps in SetToFrom and SetToTo.
 */
#include "MorvalenTools/menus/transitions/MoveAndFade.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/core/Log.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(MoveAndFade, "MoveAndFade", "MorvalenTools.Menus.Transitions.MoveAndFade");

namespace {
// A body lacking one of the two components still gets the other value.
void Pose(Body& body, float alpha, const tf::Vector2& position) {
    if (tf::CanvasGroup* g = body.CanvasGroup()) g->alpha = Clamp01(alpha);
    if (tf::RectTransform* r = body.RectTransform()) r->SetAnchoredPosition(position);
}
}  // namespace

void MoveAndFade::Play(Menu& menu, std::function<void()> onEnd) {
    tf::Ref<Body> body = menu.GetBody();
    if (!body) {
        tf::Log::Error("[Transition] " + menu.ID() + " has no body to move!");
        End(&menu, onEnd);
        return;
    }
    const MoveFadeProperties p = _moveFadeProperties;
    const tf::Vector2 size = BodySize(menu);
    const tf::Vector2 from = p.FromPosition * size, to = p.ToPosition * size;
    Pose(*body, p.FromAlpha, from);
    Run(menu, StepTransition(
                  &menu, p.TotalDuration(),
                  [=](double t) {
                      if (!body) return;
                      Pose(*body,
                           TrackValue(t, p.FadeDelay, p.FadeDuration, p.FadeCurve, p.FromAlpha, p.ToAlpha, true),
                           TrackValue(t, p.MoveDelay, p.MoveDuration, p.MoveCurve, from, to));
                  },
                  [=] {
                      // Sets the exact end values, whatever the last step or the curves produced.
                      if (body) Pose(*body, p.ToAlpha, to);
                  },
                  std::move(onEnd)));
}

// Stops first, so a running step cannot replace this pose.
void MoveAndFade::SetToFrom(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) Pose(*b, _moveFadeProperties.FromAlpha, _moveFadeProperties.FromPosition * BodySize(menu));
}

void MoveAndFade::SetToTo(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) Pose(*b, _moveFadeProperties.ToAlpha, _moveFadeProperties.ToPosition * BodySize(menu));
}

}  // namespace MorvalenTools::Menus::Transitions
