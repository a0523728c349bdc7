#include "_Game/Menus/MenuDefeat.h"

#include "_Game/sound/GameSoundEvents.h"
#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuDefeat, "MenuDefeat", "Menus.MenuDefeat");

void MenuDefeat::OnShowEnd() {
    Menu::OnShowEnd();
    if (!_button) return;
    _button->Clicked.Remove(this, &MenuDefeat::End);  // left by a show that was hidden without a tap
    _button->Clicked.Add(this, &MenuDefeat::End);
}

void MenuDefeat::End() {
    if (_button) _button->Clicked.Clear();
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
    Hide();
}

}  // namespace Menus
