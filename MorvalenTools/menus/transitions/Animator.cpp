/*
 * Hands one parameter to the engine animator found below the menu and leaves the motion itself to
 * that controller. The timed wait started afterwards is what reports the end, so duration has to
 * be matched by hand to the length of the controller's animation.
 */
#include "MorvalenTools/menus/transitions/Animator.h"

#include "MorvalenTools/MenuManager/Menu.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Animator, "AnimatorTransition", "MorvalenTools.Menus.Transitions.Animator");

namespace {
// The menu is held as a Ref and checked again after the wait, because it may be destroyed
// meanwhile; onEnd is then dropped.
tf::Routine WaitThenEnd(tf::Ref<Menu> menu, float seconds, std::function<void()> onEnd) {
    co_await tf::Wait::Seconds(seconds);
    if (menu) Transition::End(menu.get(), onEnd);
}
}  // namespace

void Animator::Play(Menu& menu, std::function<void()> onEnd) {
    // The menu's animation controller (anywhere below it, inactive objects included) gets the
    // parameter as its type says; a menu without one just waits.
    const auto controllers = menu.gameObject()->GetComponentsInChildren<tf::Animator>(true);
    if (!controllers.empty() && !parameterName.empty()) {
        tf::Animator* animator = controllers.front();
        switch (parameterType) {
            case ParameterTypes::Float: animator->SetFloat(parameterName, parameterValueFloat); break;
            case ParameterTypes::Int: animator->SetInteger(parameterName, parameterValueInt); break;
            case ParameterTypes::Bool: animator->SetBool(parameterName, parameterValueBool); break;
            case ParameterTypes::Trigger: animator->SetTrigger(parameterName); break;
        }
    }
    Run(menu, WaitThenEnd(&menu, duration, std::move(onEnd)));
}
// Neither setter writes a pose: they only cancel a pending wait, and its end callback with it.
void Animator::SetToFrom(Menu& menu) { Stop(menu); }
void Animator::SetToTo(Menu& menu) { Stop(menu); }

}  // namespace MorvalenTools::Menus::Transitions
