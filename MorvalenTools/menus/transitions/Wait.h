// Wait: moves nothing; the menu is shown or hidden after `duration` seconds of game time.
//   {"$type": "Wait", "duration": 0.5}
#pragma once

#include "MorvalenTools/menus/transitions/Transition.h"

namespace MorvalenTools::Menus::Transitions {

class Wait final : public Transition {
public:
    float duration = 0.25f;

    template <class V> void Fields(V& v) { v("duration", duration); }
    TF_VISIT_FIELDS

    void Play(Menu& menu, std::function<void()> onEnd) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;
};

}  // namespace MorvalenTools::Menus::Transitions
