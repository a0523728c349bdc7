#include "MorvalenTools/menus/transitions/Pop.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Pop, "Pop", "MorvalenTools.Menus.Transitions.Pop");

namespace {
void Pose(Body& body, float alpha, const tf::Vector3& scale) {
    if (tf::CanvasGroup* g = body.CanvasGroup()) g->alpha = Clamp01(alpha);
    body.transform()->SetLocalScale(scale);
}
}  // namespace

void Pop::Play(Menu& menu, std::function<void()> onEnd) {
    tf::Ref<Body> body = menu.GetBody();
    if (!body) {
        tf::Log::Error("[Transition] " + menu.ID() + " has no body to pop!");
        End(&menu, onEnd);
        return;
    }
    const PopProperties p = _popProperties;
    Pose(*body, p.FromAlpha, p.FromScale);
    Run(menu, StepTransition(
                  &menu, p.TotalDuration(),
                  [=](double t) {
                      if (!body) return;
                      // A track whose delay has not passed keeps its start value.
                      float alpha = p.FromAlpha;
                      if (t >= p.FadeDelay)
                          alpha = t - p.FadeDelay < p.FadeDuration
                                      ? p.FromAlpha + Clamp01(CurveProgress(t - p.FadeDelay, p.FadeDuration, p.FadeCurve)) *
                                                          (p.ToAlpha - p.FromAlpha)
                                      : p.ToAlpha;
                      tf::Vector3 scale = p.FromScale;
                      if (t >= p.ScaleDelay)
                          scale = t - p.ScaleDelay < p.ScaleDuration
                                      ? p.FromScale + CurveProgress(t - p.ScaleDelay, p.ScaleDuration, p.ScaleCurve) *
                                                          (p.ToScale - p.FromScale)
                                      : p.ToScale;
                      Pose(*body, alpha, scale);
                  },
                  [=] {
                      if (body) Pose(*body, p.ToAlpha, p.ToScale);
                  },
                  std::move(onEnd)));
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
