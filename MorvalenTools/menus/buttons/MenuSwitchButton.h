// MenuSwitchButton: an on/off switch whose handle slides (on real time) and whose background takes
// the colour of the state. A click flips it and raises Toggled; IsOn sets the look at once, silently.
//   {"$type": "MenuSwitchButton", "_handleRectTransform": {"$id": 7}, "_handlePositions": [-40, 40]}
#pragma once

#include "MorvalenTools/menus/animations/AnimationPlayer.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace MorvalenTools::Menus::Buttons {

class MenuSwitchButton final : public tf::Behaviour {
public:
    static constexpr float HANDLE_SPEED = 500;

    tf::Event<bool> Toggled;
    tf::Ref<tf::RectTransform> _handleRectTransform;
    tf::Vector2 _handlePositions{0, 0};  // x: off, y: on
    tf::Ref<tf::Image> _backgroundImage;
    tf::Color _offBackgroundColor{1, 0.5f, 0, 1};
    tf::Color _onBackgroundColor{0, 0.5f, 0.8f, 1};
    tf::Ref<Animations::AnimationPlayer> _animationOnToggle;
    int _haptic = -1;

    template <class V> void Fields(V& v) {
        v("_handleRectTransform", _handleRectTransform); v("_handlePositions", _handlePositions);
        v("_backgroundImage", _backgroundImage); v("_offBackgroundColor", _offBackgroundColor);
        v("_onBackgroundColor", _onBackgroundColor); v("_animationOnToggle", _animationOnToggle); v("_haptic", _haptic);
        v("_isOn", _isOn);
    }
    TF_VISIT_FIELDS

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetInstantly(bool value);
    void Press(bool sendEvent);
    bool IsInteractable();
    void SetInteractable(bool value);

    void Awake() override;

private:
    void Flip(bool sendEvent);
    void Look(bool on);
    tf::Routine SlideHandle();
    tf::Ref<tf::Button> m_button;
    bool _isOn = false;
    tf::RoutineHandle handleRoutine_;
};

}  // namespace MorvalenTools::Menus::Buttons
