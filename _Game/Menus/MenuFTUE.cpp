/*
 * Moves _currentFtue through 0, 1 and 2 and switches the two hint objects to match, with
 * ClearHints as the reset shared by both ends of a show.
 */
#include "_Game/Menus/MenuFTUE.h"

#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuFTUE, "MenuFTUE", "Menus.MenuFTUE");

void MenuFTUE::ClearHints() {
    if (Ftue1) Ftue1->SetActive(false);
    if (Ftue2) Ftue2->SetActive(false);
    _currentFtue = 0;
}

void MenuFTUE::OnShowStart() {
    // Cleared first, so the base hook already runs with both hints off.
    ClearHints();
    GameMenu<MenuFTUE>::OnShowStart();
}

void MenuFTUE::OnHideEnd() {
    GameMenu<MenuFTUE>::OnHideEnd();
    ClearHints();
}

void MenuFTUE::NextFtue() {
    if (_currentFtue == 0) {
        if (Ftue1) Ftue1->SetActive(true);
        _currentFtue = 1;
    } else if (_currentFtue == 1) {
        if (Ftue1) Ftue1->SetActive(false);
        if (Ftue2) Ftue2->SetActive(true);
        _currentFtue = 2;
    }
}

}  // namespace Menus
