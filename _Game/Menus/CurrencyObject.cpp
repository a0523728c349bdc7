/*
 * Flies an object between two world positions in a coroutine of its own, then reports and destroys
 * it. Move stores the callback and sets the start, which Fly reads back from the transform, so
 * placing has to come before the coroutine starts.
 */
#include "_Game/Menus/CurrencyObject.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Menus {

TF_REGISTER_TYPE(CurrencyObject, "CurrencyObject", "Menus.CurrencyObject");

namespace {
// UI objects are placed through their rectangle, so that the layout keeps them where they were put.
void PlaceAt(tf::Transform* t, const tf::Vector3& world) {
    if (auto* rt = tf::RectTransform::Of(t->gameObject()))
        rt->SetWorldPosition(world);
    else
        t->SetPosition(world);
}
}  // namespace

void CurrencyObject::Move(const tf::Vector3& from, const tf::Vector3& to, std::function<void(CurrencyObject*)> onEnd) {
    _onEnd = std::move(onEnd);
    PlaceAt(transform(), from);
    if (gameObject()->activeInHierarchy()) StartCoroutine(Fly(to));
}

tf::Routine CurrencyObject::Fly(tf::Vector3 to) {
    flying_ = true;
    const float start = tf::Time::unscaledTime();
    const tf::Vector3 from = transform()->position();
    const bool curved = _moveCurve.length() > 0;
    while (tf::Time::unscaledTime() - start < _moveDuration) {
        const float t = (tf::Time::unscaledTime() - start) / std::max(_moveDuration, 1e-6f);
        // An empty curve means even speed, and a curve that overshoots is held within the path.
        // With 0.15 s, 0.06 s in gives t = 0.4.
        const float k = std::clamp(curved ? _moveCurve.Evaluate(t) : t, 0.f, 1.f);
        PlaceAt(transform(), from + (to - from) * k);
        co_await tf::Wait::FixedStep();
    }
    PlaceAt(transform(), to);
    flying_ = false;
    // Taken out of the member first: a callback that disables the coin makes OnDisable clear
    // _onEnd, which must not be the function being run.
    auto onEnd = std::move(_onEnd);
    _onEnd = nullptr;
    if (onEnd) onEnd(this);
    tf::Destroy(gameObject());
}

void CurrencyObject::OnDisable() {
    StopAllCoroutines();
    flying_ = false;
    _onEnd = nullptr;
}

void CurrencyObject::RemoveNow() { tf::DestroyImmediate(gameObject()); }

}  // namespace Menus
