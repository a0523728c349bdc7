/*
 * Keeps a two-state switch and its visuals in step. Clicks and Press go through Flip, which
 * inverts the state and starts SlideHandle, while SetIsOn and SetInstantly go through Look, which
 * places everything at once. Both paths share handleRoutine_, and each stops a running slide
 * before it changes the look.
 */
#include "MorvalenTools/menus/buttons/MenuSwitchButton.h"

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace MorvalenTools::Menus::Buttons {

TF_REGISTER_TYPE(MenuSwitchButton, "MenuSwitchButton", "MorvalenTools.Menus.Buttons.MenuSwitchButton");

void MenuSwitchButton::Awake() {
    m_button = GetComponent<tf::Button>();
    if (m_button) m_button->onClick.Add([this] { Flip(true); });
    // _isOn is a loaded field, so the authored state has to be drawn here before the first click.
    Look(_isOn);
}

bool MenuSwitchButton::IsInteractable() { return m_button && m_button->interactable; }
void MenuSwitchButton::SetInteractable(bool value) {
    if (m_button) m_button->interactable = value;
}

void MenuSwitchButton::Look(bool on) {
    // With _handlePositions (-40, 40), on puts the handle at (40, 0) and off at (-40, 0).
    if (_handleRectTransform) _handleRectTransform->SetAnchoredPosition({on ? _handlePositions.y : _handlePositions.x, 0});
    if (_backgroundImage) _backgroundImage->SetColor(on ? _onBackgroundColor : _offBackgroundColor);
}

void MenuSwitchButton::SetIsOn(bool value) {
    if (value == _isOn) return;
    SetInstantly(value);
}

void MenuSwitchButton::SetInstantly(bool value) {
    // A running slide holds the target it began with and would drag the handle back there.
    if (handleRoutine_) StopCoroutine(handleRoutine_);
    handleRoutine_ = {};
    _isOn = value;
    Look(value);
}

void MenuSwitchButton::Press(bool sendEvent) { Flip(sendEvent); }

void MenuSwitchButton::Flip(bool sendEvent) {
    if (_animationOnToggle) _animationOnToggle->Play();
    MenuButton::PlayHaptic(_haptic);
    // The state changes before the slide starts because SlideHandle reads _isOn to pick its colour
    // and target.
    _isOn = !_isOn;
    if (handleRoutine_) StopCoroutine(handleRoutine_);
    handleRoutine_ = isActiveAndEnabled() ? StartCoroutine(SlideHandle()) : tf::RoutineHandle{};
    // No slide was started, as when the object is inactive, so the final look is set directly.
    if (!handleRoutine_) Look(_isOn);
    if (sendEvent) Toggled.Invoke(_isOn);
}

tf::Routine MenuSwitchButton::SlideHandle() {
    if (_backgroundImage) _backgroundImage->SetColor(_isOn ? _onBackgroundColor : _offBackgroundColor);
    const float target = _isOn ? _handlePositions.y : _handlePositions.x;
    while (_handleRectTransform) {
        const tf::Vector2 p = _handleRectTransform->anchoredPosition();
        if (std::abs(p.x - target) <= 0.00001f && std::abs(p.y) <= 0.00001f) break;
        const tf::Vector2 to(target, 0);
        const tf::Vector2 d = to - p;
        const float len = glm::length(d), step = HANDLE_SPEED * tf::Time::unscaledDeltaTime();
        // Covers HANDLE_SPEED units a second: 80 units take about 0.16 s. Snapping when the rest
        // fits in one step prevents overshoot.
        _handleRectTransform->SetAnchoredPosition(len <= step ? to : p + d / len * step);
        co_await tf::Wait::NextFrame();
    }
    handleRoutine_ = {};
}

}  // namespace MorvalenTools::Menus::Buttons
