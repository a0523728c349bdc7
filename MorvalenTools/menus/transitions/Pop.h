// Pop: fades and scales the menu body at once, each track with its own delay, duration and curve
// (real time). The classic "pop in" of a dialog.
//   {"$type": "Pop", "_popProperties": {"FromScale": [0.6, 0.6, 1], "ScaleCurve": {...}, "FadeDuration": 0.15}}
#pragma once

#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace MorvalenTools::Menus::Transitions {

class Pop final : public Transition {
public:
    struct PopProperties {
        float FromAlpha = 0, ToAlpha = 1, FadeDelay = 0, FadeDuration = 0.25f;
        tf::AnimationCurve FadeCurve;
        float ScaleDelay = 0, ScaleDuration = 0.25f;
        tf::AnimationCurve ScaleCurve;
        tf::Vector3 FromScale{0, 0, 0}, ToScale{1, 1, 1};
        float TotalDuration() const { return std::max(FadeDelay + FadeDuration, ScaleDelay + ScaleDuration); }
        template <class V> void Fields(V& v) {
            v("FromAlpha", FromAlpha); v("ToAlpha", ToAlpha); v("FadeDelay", FadeDelay);
            v("FadeDuration", FadeDuration); v("FadeCurve", FadeCurve); v("ScaleDelay", ScaleDelay);
            v("ScaleDuration", ScaleDuration); v("ScaleCurve", ScaleCurve); v("FromScale", FromScale);
            v("ToScale", ToScale);
        }
    };
    PopProperties _popProperties;

    template <class V> void Fields(V& v) { v("_popProperties", _popProperties); }
    TF_VISIT_FIELDS

    void Play(Menu& menu, std::function<void()> onEnd) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;
};

}  // namespace MorvalenTools::Menus::Transitions
