/*
 * Turns the authored fractions into anchored positions and leaves the timing of both tracks to
 * PlayFadeWith. Playing and the two instant setters write through the same Pose, so they agree on
 * the end poses.
 */
#include "MorvalenTools/menus/transitions/MoveAndFade.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(MoveAndFade, "MoveAndFade", "MorvalenTools.Menus.Transitions.MoveAndFade");

namespace {
void Pose(Body& body, float alpha, const tf::Vector2& position) {
    if (tf::CanvasGroup* g = body.CanvasGroup()) g->alpha = Clamp01(alpha);
    if (tf::RectTransform* r = body.RectTransform()) r->SetAnchoredPosition(position);
}
}  // namespace

void MoveAndFade::Play(Menu& menu, std::function<void()> onEnd) {
    const MoveFadeProperties& p = _moveFadeProperties;
    // The size is read once per run, so a resize midway does not move the targets. With a 400 x
    // 800 body, FromPosition (0, -0.2) becomes (0, -160).
    const tf::Vector2 size = BodySize(menu);
    PlayFadeWith(menu, std::move(onEnd), "move", {p.FromAlpha, p.ToAlpha, p.FadeDelay, p.FadeDuration, p.FadeCurve},
                 BodyTrack<tf::Vector2>{p.FromPosition * size, p.ToPosition * size, p.MoveDelay, p.MoveDuration, p.MoveCurve},
                 [](Body& body, float alpha, const tf::Vector2& position) { Pose(body, alpha, position); });
}

void MoveAndFade::SetToFrom(Menu& menu) {
    // Stopped first, or a running transition would overwrite this pose on its next step.
    Stop(menu);
    if (Body* b = menu.GetBody()) Pose(*b, _moveFadeProperties.FromAlpha, _moveFadeProperties.FromPosition * BodySize(menu));
}

void MoveAndFade::SetToTo(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) Pose(*b, _moveFadeProperties.ToAlpha, _moveFadeProperties.ToPosition * BodySize(menu));
}

}  // namespace MorvalenTools::Menus::Transitions
