// Scale: scales the menu body between two local scales on real time; a curve that overshoots 1
// overshoots the target.
//   {"$type": "Scale", "_duration": 0.25, "_from": [0, 0, 0], "_to": [1, 1, 1]}
#pragma once

#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Transitions {

class Scale final : public Transition {
public:
    float _duration = 0.25f;
    tf::AnimationCurve _curve;
    tf::Vector3 _from = {0, 0, 0};
    tf::Vector3 _to = {0, 0, 0};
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
