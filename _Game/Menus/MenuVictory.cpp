/*
 * Makes the button tappable as a show starts and subscribes End when it has ended. End drops the
 * button's listeners before hiding the menu, so a second tap during the hide cannot run it again.
 */
#include "_Game/Menus/MenuVictory.h"

#include "_Game/sound/GameSoundEvents.h"
#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuVictory, "MenuVictory", "Menus.MenuVictory");

void MenuVictory::OnShowStart() {
    Menu::OnShowStart();
    if (_button) _button->SetInteractable(true);
}

void MenuVictory::OnShowEnd() {
    Menu::OnShowEnd();
    if (!_button) return;
    _button->Clicked.Remove(this, &MenuVictory::End);  // left by a show that was hidden without a tap
    _button->Clicked.Add(this, &MenuVictory::End);
}

void MenuVictory::End() {
    if (_button) _button->Clicked.Clear();
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
    Hide();
}

}  // namespace Menus
