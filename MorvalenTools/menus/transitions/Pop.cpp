/*
 * Runs a fade and a scale on the menu body through PlayFadeWith, with one Pose shared by playing
 * and the instant setters.
 */
#include "MorvalenTools/menus/transitions/Pop.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/object/Transform.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Pop, "Pop", "MorvalenTools.Menus.Transitions.Pop");

namespace {
// A body without a canvas group is still scaled. Only alpha is clamped; scale may overshoot: from
// 0.6 to 1, a curve value of 1.1 gives 1.04.
void Pose(Body& body, float alpha, const tf::Vector3& scale) {
    if (tf::CanvasGroup* g = body.CanvasGroup()) g->alpha = Clamp01(alpha);
    body.transform()->SetLocalScale(scale);
}
}  // namespace

void Pop::Play(Menu& menu, std::function<void()> onEnd) {
    const PopProperties& p = _popProperties;
    // The longer track sets the end: a 0.15 s fade beside a 0.25 s scale holds ToAlpha for the
    // last 0.1 s.
    PlayFadeWith(menu, std::move(onEnd), "pop", {p.FromAlpha, p.ToAlpha, p.FadeDelay, p.FadeDuration, p.FadeCurve},
                 BodyTrack<tf::Vector3>{p.FromScale, p.ToScale, p.ScaleDelay, p.ScaleDuration, p.ScaleCurve},
                 [](Body& body, float alpha, const tf::Vector3& scale) { Pose(body, alpha, scale); });
}

void Pop::SetToFrom(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) Pose(*b, _popProperties.FromAlpha, _popProperties.FromScale);
}

void Pop::SetToTo(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) Pose(*b, _popProperties.ToAlpha, _popProperties.ToScale);
}

}  // namespace MorvalenTools::Menus::Transitions
