/*
 * Delays the end callback without touching the body, using the same Run and End path as the
 * animated transitions. Both pose setters therefore only cancel a pending wait.
 */
#include "MorvalenTools/menus/transitions/Wait.h"

#include "MorvalenTools/MenuManager/Menu.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Wait, "Wait", "MorvalenTools.Menus.Transitions.Wait");

namespace {
tf::Routine WaitThenEnd(tf::Ref<Menu> menu, float seconds, std::function<void()> onEnd) {
    co_await tf::Wait::Seconds(seconds);
    // If the menu is gone by then, onEnd is not called.
    if (menu) Transition::End(menu.get(), onEnd);
}
}  // namespace

void Wait::Play(Menu& menu, std::function<void()> onEnd) { Run(menu, WaitThenEnd(&menu, duration, std::move(onEnd))); }
void Wait::SetToFrom(Menu& menu) { Stop(menu); }
void Wait::SetToTo(Menu& menu) { Stop(menu); }

}  // namespace MorvalenTools::Menus::Transitions
