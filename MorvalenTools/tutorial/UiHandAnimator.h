// UiHandAnimator: the tutorial hand's animation controller, with a trigger "Tap" and a bool "Hold".
// A tap presses the hand in toward its fingertip (its pivot) and lets it spring back while a ring
// ripples out of the fingertip; a hold keeps it pressed. It runs on real time, like the hand.
//   animator->SetTrigger("Tap");   animator->SetBool("Hold", true);
// In prefab files: {"$type": "UiHandAnimator", "_ripple": {"$id": 7}, "_pressedScale": 0.82}
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string_view>

namespace MorvalenTools::Menus::Tutorial {

class UiHandAnimator final : public tf::Behaviour {
public:
    static constexpr float PRESS_DURATION = 0.1f;
    static constexpr float RELEASE_DURATION = 0.25f;
    static constexpr float RIPPLE_DURATION = 0.45f;

    // Authored: the ring drawn at the fingertip (may be empty) and how far a press squashes the hand.
    tf::Ref<tf::RectTransform> _ripple;
    float _pressedScale = 0.82f;

    template <class V> void Fields(V& v) { v("_ripple", _ripple); v("_pressedScale", _pressedScale); }
    TF_VISIT_FIELDS

    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    int TapsFired() const { return _taps; }
    int HoldChanges() const { return _holdChanges; }
    // The current press, 0 (up) to 1 (fully pressed).
    float Press() const { return _press; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    bool _hold = false;
    float _tapTime = -1;  // seconds since the last tap, < 0 when none is playing
    float _press = 0;
    int _taps = 0;
    int _holdChanges = 0;
};

}  // namespace MorvalenTools::Menus::Tutorial
