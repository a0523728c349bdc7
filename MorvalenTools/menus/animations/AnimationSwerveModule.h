// AnimationSwerveModule: a module of an AnimationSettings asset that moves the element along a figure of eight.
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"

namespace MorvalenTools::Menus::Animations {

class AnimationSwerveModule final : public AnimationModule {
public:
    float _horizontalAmplitude = 100;
    float _verticalAmplitude = 50;
    float _initialPhase = 0;
    bool _fromInitialPosition = false;

    template <class V> void Fields(V& v) { v("_horizontalAmplitude", _horizontalAmplitude); v("_verticalAmplitude", _verticalAmplitude); v("_initialPhase", _initialPhase); v("_fromInitialPosition", _fromInitialPosition); }
    TF_VISIT_FIELDS

    void RestoreToInitialState(AnimationInstance& instance) override;
    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
