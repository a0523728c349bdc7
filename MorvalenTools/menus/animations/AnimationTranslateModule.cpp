/*
 * Slides the element along a straight line between its initial anchored position and a point away
 * from it in the chosen direction.
 */
#include "MorvalenTools/menus/animations/AnimationTranslateModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationTranslateModule, "AnimationTranslateModule",
                 "MorvalenTools.Menus.Animations.AnimationTranslateModule");

void AnimationTranslateModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    tf::RectTransform* rt = instance.Rt();
    const bool vertical = _direction == Direction::Top || _direction == Direction::Bottom;
    // Unless absolute, the distance is twice the element's size along the movement axis and
    // _offset is ignored: a 200 by 80 element moves 160 for Top and 400 for Right.
    const float d = _absolute ? _offset : 2 * (vertical ? rt->sizeDelta().y : rt->sizeDelta().x);
    // Must follow the order of Direction: Top, Bottom, Right, Left.
    static const tf::Vector2 units[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    const tf::Vector2 initial = instance.InitialState()._anchoredPosition;
    const tf::Vector2 away = initial + d * units[static_cast<int>(_direction)];
    const bool in = _type == AnimationSettings::AnimationDirection::In;
    // With initial (10, 20) and distance 160 to the Top, away is (10, 180). In runs from there to
    // the initial point, so ratio 0.25 gives (10, 140); Out runs the other way.
    const tf::Vector2 from = in ? away : initial, to = in ? initial : away;
    rt->SetAnchoredPosition(from + ratio * (to - from));
}

void AnimationTranslateModule::RestoreToInitialState(AnimationInstance& instance) {
    instance.Rt()->transform()->SetLocalPosition(instance.InitialState()._localPosition);
    instance.Rt()->SetAnchoredPosition(instance.InitialState()._anchoredPosition);
}

}  // namespace MorvalenTools::Menus::Animations
