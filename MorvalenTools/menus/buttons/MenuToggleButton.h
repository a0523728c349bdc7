// MenuToggleButton: an on/off button that swaps its sprite; a click flips it and raises Toggled.
//   {"$type": "MenuToggleButton", "_image": {"$id": 3}, "_spriteOn": "Art/UI/SoundOn", "_spriteOff": "Art/UI/SoundOff"}
#pragma once

#include "MorvalenTools/menus/animations/AnimationPlayer.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace MorvalenTools::Menus::Buttons {

class MenuToggleButton final : public tf::Behaviour {
public:
    tf::Event<bool> Toggled;
    tf::Ref<tf::Image> _image;
    tf::AssetRef<tf::Sprite> _spriteOn;
    tf::AssetRef<tf::Sprite> _spriteOff;
    tf::Ref<Animations::AnimationPlayer> _toggleAnimation;
    int _haptic = -1;

    template <class V> void Fields(V& v) {
        v("_image", _image); v("_spriteOn", _spriteOn); v("_spriteOff", _spriteOff);
        v("_toggleAnimation", _toggleAnimation); v("_haptic", _haptic);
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
    void Show(bool on);
    tf::Ref<tf::Button> m_button;
    bool _isOn = false;
};

}  // namespace MorvalenTools::Menus::Buttons
