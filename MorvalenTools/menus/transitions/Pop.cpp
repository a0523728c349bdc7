/*
 * Scales and fades a menu body on one shared clock. Play takes a copy of the properties, sets the
 * starting pose, and lets TrackValue compute alpha and scale from the same time, each with its own
 * delay, duration and curve. SetToFrom and SetToTo put the body at either end through the same
 * Pose.
 */
#include "MorvalenTools/menus/transitions/Pop.h"

#include "MorvalenTools/menus/transitions/TransitionTracks.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Pop, "Pop", "MorvalenTools.Menus.Transitions.Pop");

namespace {
// Only alpha is limited to 0..1; scale is applied as given, so a curve may carry it past its end
// value.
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
                      // The body can disappear during the run, so each step tests it before use.
                      if (!body) return;
                      Pose(*body,
                           TrackValue(t, p.FadeDelay, p.FadeDuration, p.FadeCurve, p.FromAlpha, p.ToAlpha, true),
                           TrackValue(t, p.ScaleDelay, p.ScaleDuration, p.ScaleCurve, p.FromScale, p.ToScale));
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

// Stops first, then sets the pose that a finished run leaves behind.
void Pop::SetToTo(Menu& menu) {
    Stop(menu);
    if (Body* b = menu.GetBody()) Pose(*b, _popProperties.ToAlpha, _popProperties.ToScale);
}

}  // namespace MorvalenTools::Menus::Transitions
