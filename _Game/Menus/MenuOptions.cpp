/*
 * Ties the option controls to GameOptionsService in both directions: OnShowStart copies the
 * current options into the toggles, and each toggle's handler passes the new state back and then
 * plays the click. Awake subscribes the handlers and OnDestroy removes the same ones, so the two
 * lists must stay in step. A control left empty is skipped in all three places.
 */
#include "_Game/Menus/MenuOptions.h"

#include "_Game/services/GameOptionsService.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuOptions, "MenuOptions", "Menus.MenuOptions");

namespace {
using Sound = Game::Scripts::Sound::GameSoundEvents;
}  // namespace

void MenuOptions::Awake() {
    // The base call stores this menu in the slot that Instance() and Existing() read.
    GameMenu<MenuOptions>::Awake();
    if (_soundToggle) _soundToggle->Toggled.Add(this, &MenuOptions::OnSound);
    if (_musicToggle) _musicToggle->Toggled.Add(this, &MenuOptions::OnMusic);
    if (_vibrationToggle) _vibrationToggle->Toggled.Add(this, &MenuOptions::OnVibration);
    if (_closeButton) _closeButton->Clicked.Add(this, &MenuOptions::OnClose);
    if (_languageButton) _languageButton->Clicked.Add(this, &MenuOptions::OnLanguage);
    if (_reducedMotionToggle) _reducedMotionToggle->Toggled.Add(this, &MenuOptions::OnReducedMotion);
    if (_highContrastToggle) _highContrastToggle->Toggled.Add(this, &MenuOptions::OnHighContrast);
    if (_largerTextToggle) _largerTextToggle->Toggled.Add(this, &MenuOptions::OnLargerText);
}

void MenuOptions::OnDestroy() {
    // Each Remove repeats the object and method given to Add in Awake; a control that outlived the
    // menu would otherwise keep a callback into a destroyed object.
    if (_soundToggle) _soundToggle->Toggled.Remove(this, &MenuOptions::OnSound);
    if (_musicToggle) _musicToggle->Toggled.Remove(this, &MenuOptions::OnMusic);
    if (_vibrationToggle) _vibrationToggle->Toggled.Remove(this, &MenuOptions::OnVibration);
    if (_closeButton) _closeButton->Clicked.Remove(this, &MenuOptions::OnClose);
    if (_languageButton) _languageButton->Clicked.Remove(this, &MenuOptions::OnLanguage);
    if (_reducedMotionToggle) _reducedMotionToggle->Toggled.Remove(this, &MenuOptions::OnReducedMotion);
    if (_highContrastToggle) _highContrastToggle->Toggled.Remove(this, &MenuOptions::OnHighContrast);
    if (_largerTextToggle) _largerTextToggle->Toggled.Remove(this, &MenuOptions::OnLargerText);
}

void MenuOptions::OnShowStart() {
    Menu::OnShowStart();
    // The service speaks of muted while the toggle means on, hence the negation here and for
    // music: muted = true shows the toggle off. The remaining options already have the toggle's
    // sense.
    if (_soundToggle) _soundToggle->SetInstantly(!GameOptionsService::IsSoundMuted());
    if (_musicToggle) _musicToggle->SetInstantly(!GameOptionsService::IsMusicMuted());
    if (_vibrationToggle) _vibrationToggle->SetInstantly(GameOptionsService::HapticsEnabled());
    if (_reducedMotionToggle) _reducedMotionToggle->SetInstantly(GameOptionsService::ReducedMotion());
    if (_highContrastToggle) _highContrastToggle->SetInstantly(GameOptionsService::HighContrastSeams());
    if (_largerTextToggle) _largerTextToggle->SetInstantly(GameOptionsService::LargerText());
}

void MenuOptions::OnSound(bool on) {
    // Set before the click is played, so the click falls under the new setting: on = true calls
    // MuteSound(false) first. With the lines swapped, switching off would click and switching on
    // would not.
    GameOptionsService::MuteSound(!on);
    Sound::ButtonClick().Invoke();  // heard only when the sound was just switched on
}
void MenuOptions::OnMusic(bool on) {
    GameOptionsService::MuteMusic(!on);
    Sound::ButtonClick().Invoke();
}
void MenuOptions::OnVibration(bool on) {
    GameOptionsService::EnableHaptics(on);
    Sound::ButtonClick().Invoke();
}

// No option is written here, because each handler passed its own on at the tap.
void MenuOptions::OnClose() {
    Sound::ButtonClick().Invoke();
    Hide();
}

}  // namespace Menus

namespace Menus {

void MenuOptions::OnLanguage() {
    Sound::ButtonClick().Invoke();
    // The service both picks the following language and receives it, so the menu keeps no language
    // state and OnShowStart has nothing to restore for this button.
    GameOptionsService::SetLanguage(GameOptionsService::NextLanguage());
}

void MenuOptions::OnReducedMotion(bool on) {
    GameOptionsService::SetReducedMotion(on);
    Sound::ButtonClick().Invoke();
}

void MenuOptions::OnHighContrast(bool on) {
    GameOptionsService::SetHighContrastSeams(on);
    Sound::ButtonClick().Invoke();
}

void MenuOptions::OnLargerText(bool on) {
    GameOptionsService::SetLargerText(on);
    Sound::ButtonClick().Invoke();
}

}  // namespace Menus
