// Animator: sets one parameter of the menu's animation controller (the first Animator below the menu)
// as `parameterType` says, then waits `duration` seconds of game time; a menu without one only waits.
// In files its type is "AnimatorTransition".
//   {"$type": "AnimatorTransition", "duration": 0.4, "parameterType": 3, "parameterName": "Show"}
#pragma once

#include "MorvalenTools/menus/transitions/Transition.h"

#include <string>

namespace MorvalenTools::Menus::Transitions {

class Animator final : public Transition {
public:
    enum class ParameterTypes { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
    float duration = 0.25f;
    ParameterTypes parameterType = ParameterTypes::Trigger;
    std::string parameterName;
    float parameterValueFloat = 0;
    int parameterValueInt = 0;
    bool parameterValueBool = true;

    template <class V> void Fields(V& v) {
        v("duration", duration); v("parameterType", parameterType); v("parameterName", parameterName);
        v("parameterValueFloat", parameterValueFloat); v("parameterValueInt", parameterValueInt);
        v("parameterValueBool", parameterValueBool);
    }
    TF_VISIT_FIELDS

    void Play(Menu& menu, std::function<void()> onEnd) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;
};

}  // namespace MorvalenTools::Menus::Transitions
