// Move: slides the menu body between two positions given as fractions of its size, on real time.
//   {"$type": "Move", "_duration": 0.3, "_from": [1, 0], "_to": [0, 0]}   // in from the right
#pragma once

#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Transitions {

class Move final : public Transition {
public:
    float _duration = 0.25f;
    tf::AnimationCurve _curve;
    tf::Vector2 _from = {0, 0};
    tf::Vector2 _to = {0, 0};
    template <class V> void Fields(V& v) {
        v("_duration", _duration);
        v("_curve", _curve);
        v("_from", _from);
        v("_to", _to);
    }
    TF_VISIT_FIELDS

    void Play(Menu& menu, std::function<void()> onEnd) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;
};

}  // namespace MorvalenTools::Menus::Transitions
