// MenuCurrencyInfo: the currency counter, a number beside an icon. SetInstantly shows a value at once;
// Refresh counts up to a new one over REFRESH_TIME (real time) and bounces the icon; Refresh with a world
// position also flies a currency object from there to the icon, which bounces when it lands. The text
// shows the floor of the value. Hiding the menu destroys the currency objects still in flight (their
// arrival never comes) and stops the count-up and the bounce.
//   MenuCurrencyInfo::Instance()->Show();
//   MenuCurrencyInfo::Instance()->Refresh(total, enemy->transform()->position());
#pragma once

#include "_Game/Menus/CurrencyObject.h"
#include "_Game/Menus/GameMenu.h"
#include "engine/assets/Prefab.h"
#include "engine/core/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

#include <vector>

namespace Menus {

class MenuCurrencyInfo final : public GameMenu<MenuCurrencyInfo> {
public:
    static constexpr float REFRESH_TIME = 0.5f;

    tf::Ref<tf::Text> _valueText;
    tf::AssetRef<tf::Prefab> _currencyObjectPrefab;
    tf::Ref<tf::Transform> _iconTransform;
    tf::Ref<tf::Transform> _bounceTransform;
    float _bounceDuration = 0.25f;
    tf::AnimationCurve _bounceCurve;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_valueText", _valueText); v("_currencyObjectPrefab", _currencyObjectPrefab);
        v("_iconTransform", _iconTransform); v("_bounceTransform", _bounceTransform);
        v("_bounceDuration", _bounceDuration); v("_bounceCurve", _bounceCurve);
    }
    TF_VISIT_FIELDS

    // The main camera, looked up on first use.
    tf::Camera* Camera();
    void SetInstantly(float value);
    void Refresh(float value);
    void Refresh(float value, const tf::Vector3& fromWorldPosition);

    // The value displayed now, and the currency objects in flight.
    float Value() const { return _value; }
    std::size_t CurrencyObjectsInFlight() const { return _allCurrencyObjects.size(); }

protected:
    void OnHideEnd() override;

private:
    void RestartCountUp(float value);
    void RestartBounce();
    void Display();
    tf::Routine CountUp(float value);
    tf::Routine Bounce();

    float _value = 0;
    tf::Ref<tf::Camera> m_camera;
    std::vector<tf::Ref<CurrencyObject>> _allCurrencyObjects;
    tf::RoutineHandle countUp_{}, bounce_{};
};

}  // namespace Menus
