/*
 * Moves the fill image to a new value in a coroutine. SetValue stores each step in _currentValue,
 * so a refresh that interrupts another starts from the fill on screen.
 */
#include "_Game/Menus/MenuLevelProgress.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace Menus {

TF_REGISTER_TYPE(MenuLevelProgress, "MenuLevelProgress", "Menus.MenuLevelProgress");

void MenuLevelProgress::SetValue(float value) {
    _currentValue = value;
    if (tf::Image* fill = _fillMask.get()) fill->SetFillAmount(value);
}

void MenuLevelProgress::Setup(int level) {
    SetValue(0);
    if (tf::Text* text = _levelInfoText.get()) text->SetText(level > 0 ? std::to_string(level) : std::string());
}

void MenuLevelProgress::Refresh(float value) {
    // On an inactive object the request is dropped and the value is not kept for later.
    if (!gameObject()->activeInHierarchy()) return;
    StopCoroutine(_refresh);
    _refresh = StartCoroutine(RefreshRoutine(value));
}

tf::Routine MenuLevelProgress::RefreshRoutine(float value) {
    const double start = tf::Time::unscaledTimeAsDouble();
    const float from = _currentValue;
    while (tf::Time::unscaledTimeAsDouble() - start < REFRESH_TIME) {
        const float t = static_cast<float>((tf::Time::unscaledTimeAsDouble() - start) / REFRESH_TIME);
        // From 0.2 to 0.6, 0.075 s of the 0.15 gives t = 0.5 and a fill of 0.4.
        SetValue(tf::Mathf::Lerp(from, value, t));
        co_await tf::Wait::NextFrame();
    }
    // The loop ends without a step at t = 1, so the exact target is set here.
    SetValue(value);
}

}  // namespace Menus
