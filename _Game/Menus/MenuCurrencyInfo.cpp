/*
 * Shows a currency total that counts up to new values and bounces its icon. The count and the
 * bounce are separate coroutines, each with a handle, so restarting one cancels its own
 * predecessor and leaves the other alone. A Refresh with a world position also sends a coin to the
 * icon: the count starts at once, while the bounce waits for the coin to arrive.
 */
#include "_Game/Menus/MenuCurrencyInfo.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Menus {

TF_REGISTER_TYPE(MenuCurrencyInfo, "MenuCurrencyInfo", "Menus.MenuCurrencyInfo");

tf::Camera* MenuCurrencyInfo::Camera() {
    // Looked up again whenever the stored reference is empty.
    if (!m_camera) m_camera = tf::Camera::main();
    return m_camera.get();
}

void MenuCurrencyInfo::Display() {
    // Rounded down, so a rising count does not show the new total before reaching it.
    if (_valueText) _valueText->SetText(fmt::format("{}", static_cast<long long>(std::floor(_value))));
}

void MenuCurrencyInfo::SetInstantly(float value) {
    // A count still running would overwrite the value on its next step.
    StopCoroutine(countUp_);
    countUp_ = {};
    _value = value;
    Display();
}

void MenuCurrencyInfo::Refresh(float value) {
    if (!isActiveAndEnabled()) return;
    RestartCountUp(value);
    RestartBounce();
}

void MenuCurrencyInfo::Refresh(float value, const tf::Vector3& fromWorldPosition) {
    if (!isActiveAndEnabled()) return;
    tf::Vector3 from = fromWorldPosition;
    if (tf::Camera* cam = Camera()) from = cam->WorldToScreenPoint(fromWorldPosition);
    // Drops the depth that WorldToScreenPoint leaves in z, so the coin starts in the z = 0 plane.
    from.z = 0;
    if (_currencyObjectPrefab.get() && _iconTransform) {
        tf::GameObject* go = tf::Instantiate(_currencyObjectPrefab, transform());
        if (auto* coin = go ? go->GetComponent<CurrencyObject>() : nullptr) {
            _allCurrencyObjects.emplace_back(coin);
            coin->Move(from, _iconTransform->position(), [this](CurrencyObject* arrived) {
                // Empty references go too, which clears out coins destroyed before they arrived.
                std::erase_if(_allCurrencyObjects, [arrived](const tf::Ref<CurrencyObject>& c) { return !c || c.get() == arrived; });
                RestartBounce();
            });
        }
    }
    RestartCountUp(value);
}

void MenuCurrencyInfo::RestartCountUp(float value) {
    StopCoroutine(countUp_);
    countUp_ = StartCoroutine(CountUp(value));
}

void MenuCurrencyInfo::RestartBounce() {
    StopCoroutine(bounce_);
    bounce_ = StartCoroutine(Bounce());
}

tf::Routine MenuCurrencyInfo::CountUp(float value) {
    // Starts from the number on display, so an interrupted count does not jump: 120 to 130 cut off
    // at 125 by a new 150 goes on from 125.
    const float from = _value;
    const float start = tf::Time::unscaledTime();
    while (tf::Time::unscaledTime() - start < REFRESH_TIME) {
        const float t = std::clamp((tf::Time::unscaledTime() - start) / REFRESH_TIME, 0.f, 1.f);
        _value = from + (value - from) * t;
        Display();
        co_await tf::Wait::NextFrame();
    }
    _value = value;
    Display();
}

tf::Routine MenuCurrencyInfo::Bounce() {
    const float start = tf::Time::unscaledTime();
    while (_bounceTransform && tf::Time::unscaledTime() - start < _bounceDuration) {
        const float t = (tf::Time::unscaledTime() - start) / std::max(_bounceDuration, 1e-6f);
        // Set outright rather than multiplied in, so a restarted bounce does not build on the
        // scale of the last one.
        _bounceTransform->SetLocalScale(tf::Vector3(1) * _bounceCurve.Evaluate(t));
        co_await tf::Wait::NextFrame();
    }
    if (_bounceTransform) _bounceTransform->SetLocalScale(tf::Vector3(1));
}

void MenuCurrencyInfo::OnHideEnd() {
    // RemoveNow does not run the arrival callback, so the list is not changed while it is being
    // walked.
    for (const auto& coin : _allCurrencyObjects)
        if (coin) coin->RemoveNow();
    _allCurrencyObjects = {};
    StopCoroutine(bounce_);
    StopCoroutine(countUp_);
    bounce_ = countUp_ = {};
    // A bounce stopped halfway would leave the icon at an odd size for the next showing.
    if (_bounceTransform) _bounceTransform->SetLocalScale(tf::Vector3(1));
    Menu::OnHideEnd();
}

}  // namespace Menus
