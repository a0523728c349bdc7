// AnimationTranslateModule: a module of an AnimationSettings asset that slides the element in from, or out to, a point off one of its sides.
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"
#include "MorvalenTools/menus/animations/AnimationSettings.h"

namespace MorvalenTools::Menus::Animations {

class AnimationTranslateModule final : public AnimationModule {
public:
    enum class Direction { Top = 0, Bottom = 1, Right = 2, Left = 3 };
    Direction _direction = Direction::Top;
    AnimationSettings::AnimationDirection _type = AnimationSettings::AnimationDirection::In;
    bool _absolute = false;
    float _offset = 0;

    template <class V> void Fields(V& v) { v("_direction", _direction); v("_type", _type); v("_absolute", _absolute); v("_offset", _offset); }
    TF_VISIT_FIELDS

    void RestoreToInitialState(AnimationInstance& instance) override;
    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
