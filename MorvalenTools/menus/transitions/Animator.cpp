#include "MorvalenTools/menus/transitions/Animator.h"

#include "MorvalenTools/MenuManager/Menu.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Animator, "AnimatorTransition", "MorvalenTools.Menus.Transitions.Animator");

namespace {
// No controller to set a parameter on (see the header): it still waits, then ends.
tf::Routine WaitThenEnd(tf::Ref<Menu> menu, float seconds, std::function<void()> onEnd) {
    co_await tf::Wait::Seconds(seconds);
    if (menu) Transition::End(menu.get(), onEnd);
}
}  // namespace

void Animator::Play(Menu& menu, std::function<void()> onEnd) { Run(menu, WaitThenEnd(&menu, duration, std::move(onEnd))); }
void Animator::SetToFrom(Menu& menu) { Stop(menu); }
void Animator::SetToTo(Menu& menu) { Stop(menu); }

}  // namespace MorvalenTools::Menus::Transitions
