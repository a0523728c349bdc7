// CurrencyObject: one coin flying to the currency counter. Move places it at `from` and, when its object
// is active, flies it to `to` over `_moveDuration` seconds of real time (stepped with the physics steps,
// the travelled fraction read from `_moveCurve`), then calls `onEnd` with itself and destroys itself.
// Disabling it stops the flight and drops the callback; RemoveNow destroys it at once.
//   coin->Move(screenPoint, iconPosition, [](CurrencyObject* c) { Bounce(); });
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace Menus {

class CurrencyObject final : public tf::Behaviour {
public:
    float _moveDuration = 0.15f;
    tf::AnimationCurve _moveCurve;

    template <class V> void Fields(V& v) { v("_moveDuration", _moveDuration); v("_moveCurve", _moveCurve); }
    TF_VISIT_FIELDS

    void Move(const tf::Vector3& from, const tf::Vector3& to, std::function<void(CurrencyObject*)> onEnd);
    void RemoveNow();
    bool IsFlying() const { return flying_; }

protected:
    void OnDisable() override;

private:
    tf::Routine Fly(tf::Vector3 to);
    std::function<void(CurrencyObject*)> _onEnd;
    bool flying_ = false;
};

}  // namespace Menus
