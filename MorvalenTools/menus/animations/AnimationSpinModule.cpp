/*
 * Turns the element by blending between two angles and setting the result as its local rotation;
 * the initial rotation comes from the instance.
 */
#include "MorvalenTools/menus/animations/AnimationSpinModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationSpinModule, "AnimationSpinModule", "MorvalenTools.Menus.Animations.AnimationSpinModule");

void AnimationSpinModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    const float initial = instance.InitialState()._localRotation.eulerAngles().z;
    const float from = _useInitialSpinAsFrom ? initial : _from;
    const float to = _useInitialSpinAsTo ? initial : _to;
    static const tf::Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Custom is tested first because its value, 3, has no entry in the table; the other values
    // index it directly.
    const tf::Vector3 axis = _axis == RotationAxis::Custom ? _customAxis : axes[static_cast<int>(_axis)];
    // Replaces the rotation instead of adding to it, so updates don't accumulate. From 0 to 5 at
    // ratio 0.5 gives 2.5 degrees; the ratio is not clamped.
    instance.Rt()->transform()->SetLocalRotation(tf::Quaternion::AngleAxis(from + ratio * (to - from), axis));
}

void AnimationSpinModule::RestoreToInitialState(AnimationInstance& instance) {
    instance.Rt()->transform()->SetLocalRotation(instance.InitialState()._localRotation);
}

}  // namespace MorvalenTools::Menus::Animations
