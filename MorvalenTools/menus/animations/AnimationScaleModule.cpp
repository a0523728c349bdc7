/*
 * Sets the element's local scale from the curve value. The initial scale comes from what
 * AnimationInstance recorded when it was made, so no AddToInstance is needed here.
 */
#include "MorvalenTools/menus/animations/AnimationScaleModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationScaleModule, "AnimationScaleModule", "MorvalenTools.Menus.Animations.AnimationScaleModule");

// Rt() is not tested here: AnimationInstance checks its rectangle before it calls into the
// settings.
void AnimationScaleModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    const tf::Vector3 initial = instance.InitialState()._localScale;
    const tf::Vector3 from = _useInitialScaleAsFrom ? initial : _fromScale;
    const tf::Vector3 to = _useInitialScaleAsTo ? initial : _toScale;
    // With the default fields and an initial scale of 2, ratio 1.1 overshoots to 1 + 1.1 * (2 - 1)
    // = 2.1.
    instance.Rt()->transform()->SetLocalScale(from + ratio * (to - from));
}

void AnimationScaleModule::RestoreToInitialState(AnimationInstance& instance) {
    instance.Rt()->transform()->SetLocalScale(instance.InitialState()._localScale);
}

}  // namespace MorvalenTools::Menus::Animations
