/*
 * Holds an on/off state and shows it as one of two sprites. Clicks and Press go through Flip,
 * which gives feedback and may raise Toggled; SetIsOn and SetInstantly change state and sprite
 * without either.
 */
#include "MorvalenTools/menus/buttons/MenuToggleButton.h"

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Buttons {

TF_REGISTER_TYPE(MenuToggleButton, "MenuToggleButton", "MorvalenTools.Menus.Buttons.MenuToggleButton");

void MenuToggleButton::Awake() {
    m_button = GetComponent<tf::Button>();
    if (m_button) m_button->onClick.Add([this] { Flip(true); });
    Show(false);
}

bool MenuToggleButton::IsInteractable() { return m_button && m_button->interactable; }
void MenuToggleButton::SetInteractable(bool value) {
    if (m_button) m_button->interactable = value;
}

void MenuToggleButton::Show(bool on) {
    if (_image) _image->SetSprite(on ? _spriteOn.asset() : _spriteOff.asset());
}

// Setting the current value does nothing; SetInstantly redraws even then.
void MenuToggleButton::SetIsOn(bool value) {
    if (value == _isOn) return;
    SetInstantly(value);
}

void MenuToggleButton::SetInstantly(bool value) {
    _isOn = value;
    Show(value);
}

void MenuToggleButton::Press(bool sendEvent) { Flip(sendEvent); }

// State and sprite are updated before Toggled, so a listener that reads IsOn sees the value it was
// passed.
void MenuToggleButton::Flip(bool sendEvent) {
    MenuButton::PlayHaptic(_haptic);
    _isOn = !_isOn;
    Show(_isOn);
    if (_toggleAnimation) _toggleAnimation->Play();
    if (sendEvent) Toggled.Invoke(_isOn);
}

}  // namespace MorvalenTools::Menus::Buttons
