// Fade: fades the menu body's canvas group from one alpha to another on real time.
//   {"$type": "Fade", "_duration": 0.25, "_fromAlpha": 0, "_toAlpha": 1, "_curve": {...}}
#pragma once

#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Transitions {

class Fade final : public Transition {
public:
    float _duration = 0.25f;
    float _fromAlpha = 0;
    float _toAlpha = 1;
    tf::AnimationCurve _curve;
    template <class V> void Fields(V& v) {
        v("_duration", _duration);
        v("_fromAlpha", _fromAlpha);
        v("_toAlpha", _toAlpha);
        v("_curve", _curve);
    }
    TF_VISIT_FIELDS

    void Play(Menu& menu, std::function<void()> onEnd) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;
};

}  // namespace MorvalenTools::Menus::Transitions
