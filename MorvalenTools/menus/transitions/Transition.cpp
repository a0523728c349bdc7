/*
 * Links transitions to the MenuManager, which tracks the running one per menu. Run starts a
 * routine, Stop cancels it, and the routine itself reports through End when it finishes.
 */
#include "MorvalenTools/menus/transitions/Transition.h"

#include "MorvalenTools/MenuManager/MenuManager.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Transition, "Transition", "MorvalenTools.Menus.Transitions.Transition");

void Transition::Run(Menu& menu, tf::Routine routine) {
    if (MenuManager* manager = MenuManager::Instance())
        manager->PlayTransition(menu, std::move(routine));
    else
        tf::Routines::Start(&menu, std::move(routine));
}

void Transition::Stop(Menu& menu) {
    if (MenuManager* manager = MenuManager::Instance()) manager->StopTransition(menu);
}

void Transition::End(Menu* menu, const std::function<void()>& onEnd) {
    // The manager forgets this run before onEnd is called, so a transition that onEnd starts on
    // the same menu is not the one forgotten.
    if (MenuManager* manager = MenuManager::Instance(); manager && menu) manager->TransitionEnded(*menu);
    if (onEnd) onEnd();
}

}  // namespace MorvalenTools::Menus::Transitions
