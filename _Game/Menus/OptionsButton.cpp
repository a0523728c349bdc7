/*
 * Subscribes Open to a menu button for the life of this object; a tap raises the click sound and
 * shows the options menu if there is one.
 */
#include "_Game/Menus/OptionsButton.h"

#include "_Game/Menus/MenuOptions.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(OptionsButton, "OptionsButton", "Menus.OptionsButton");

void OptionsButton::Awake() {
    // An assigned button wins; otherwise the one on this object is used.
    if (!_button) _button = GetComponent<MorvalenTools::Menus::Buttons::MenuButton>();
    if (_button) _button->Clicked.Add(this, &OptionsButton::Open);
}

void OptionsButton::OnDestroy() {
    if (_button) _button->Clicked.Remove(this, &OptionsButton::Open);
}

void OptionsButton::Open() {
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
    if (MenuOptions* options = MenuOptions::Instance()) options->Show();
}

}  // namespace Menus
