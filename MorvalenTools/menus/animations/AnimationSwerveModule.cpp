/*
 * Computes a point on a closed figure of eight from the ratio alone, so a repeated run joins up
 * without a jump.
 */
#include "MorvalenTools/menus/animations/AnimationSwerveModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationSwerveModule, "AnimationSwerveModule", "MorvalenTools.Menus.Animations.AnimationSwerveModule");

void AnimationSwerveModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    constexpr float kTau = 6.28318530718f;
    // The vertical wave runs at twice the horizontal rate, which makes the eight. With amplitudes
    // 100 and 50 and phase 0, ratio 0 gives (100, 0), 0.125 about (70.7, 50), 0.25 the centre and
    // 0.5 (-100, 0). The phase counts in turns: 0.25 starts at the centre.
    tf::Vector2 p(_horizontalAmplitude * std::cos(kTau * (_initialPhase + ratio)),
                  _verticalAmplitude * std::sin(2 * kTau * (_initialPhase + ratio)));
    // Without this, the path is centred on anchored position (0, 0).
    if (_fromInitialPosition) p += instance.InitialState()._anchoredPosition;
    instance.Rt()->SetAnchoredPosition(p);
}

void AnimationSwerveModule::RestoreToInitialState(AnimationInstance& instance) {
    instance.Rt()->transform()->SetLocalPosition(instance.InitialState()._localPosition);
    instance.Rt()->SetAnchoredPosition(instance.InitialState()._anchoredPosition);
}

}  // namespace MorvalenTools::Menus::Animations
