/*
 * Sets an element's scale as an offset from the one kept in its initial state, so successive
 * updates do not add up.
 */
#include "MorvalenTools/menus/animations/AnimationBounceModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationBounceModule, "AnimationBounceModule", "MorvalenTools.Menus.Animations.AnimationBounceModule");

void AnimationBounceModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    // Indexed by the values of Direction, so the rows must keep the enum's order. With amount 0.1,
    // SquashHorizontal takes (1, 1, 1) towards (1.1, 0.9, 1).
    static const tf::Vector3 shapes[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {1, -1, 0}, {-1, 1, 0}};
    const tf::Vector3 initial = instance.InitialState()._localScale;
    const tf::Vector3 target = initial + amount * shapes[static_cast<int>(direction)];
    instance.Rt()->transform()->SetLocalScale(initial + ratio * (target - initial));
}

}  // namespace MorvalenTools::Menus::Animations
