// MoveAndFade: slides the menu body (positions as fractions of its size) while fading it, each track
// with its own delay, duration and curve (real time).
//   {"$type": "MoveAndFade", "_moveFadeProperties": {"FromPosition": [0, -0.2], "MoveDuration": 0.3}}
#pragma once

#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace MorvalenTools::Menus::Transitions {

class MoveAndFade final : public Transition {
public:
    struct MoveFadeProperties {
        float FromAlpha = 0, ToAlpha = 1, FadeDelay = 0, FadeDuration = 0.25f;
        tf::AnimationCurve FadeCurve;
        float MoveDelay = 0, MoveDuration = 0.25f;
        tf::AnimationCurve MoveCurve;
        tf::Vector2 FromPosition{0, 0}, ToPosition{0, 0};
        float TotalDuration() const { return std::max(FadeDelay + FadeDuration, MoveDelay + MoveDuration); }
        template <class V> void Fields(V& v) {
            v("FromAlpha", FromAlpha); v("ToAlpha", ToAlpha); v("FadeDelay", FadeDelay);
            v("FadeDuration", FadeDuration); v("FadeCurve", FadeCurve); v("MoveDelay", MoveDelay);
            v("MoveDuration", MoveDuration); v("MoveCurve", MoveCurve); v("FromPosition", FromPosition);
            v("ToPosition", ToPosition);
        }
    };
    MoveFadeProperties _moveFadeProperties;

    template <class V> void Fields(V& v) { v("_moveFadeProperties", _moveFadeProperties); }
    TF_VISIT_FIELDS

    void Play(Menu& menu, std::function<void()> onEnd) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;
};

}  // namespace MorvalenTools::Menus::Transitions
