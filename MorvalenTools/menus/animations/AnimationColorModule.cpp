/*
 * Animates the colour of an element's Graphic. AddToInstance puts the graphic and its starting
 * colour into the instance's initial state, and the update and restore steps read them back from
 * there by the same keys. An element without a Graphic gets neither entry.
 */
#include "MorvalenTools/menus/animations/AnimationColorModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/Graphic.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationColorModule, "AnimationColorModule", "MorvalenTools.Menus.Animations.AnimationColorModule");

void AnimationColorModule::AddToInstance(AnimationInstance& instance) {
    tf::Graphic* graphic = instance.Rt()->gameObject()->GetComponent<tf::Graphic>();
    if (!graphic) return;
    instance.InitialState().TryAddValue("colorTarget", tf::Ref<tf::Graphic>(graphic));
    instance.InitialState().TryAddValue("initialColor", graphic->color());
}

void AnimationColorModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    tf::Ref<tf::Graphic> target;
    if (!instance.InitialState().TryGetValue("colorTarget", target) || !target) return;
    // Gradient mode passes the ratio on as it is and uses neither the from nor the to colour.
    if (_mode == ColorMode::Gradient) {
        target->SetColor(_gradient.Evaluate(ratio));
        return;
    }
    tf::Color initial;
    const bool known = instance.InitialState().TryGetValue("initialColor", initial);
    // The recorded colour replaces an authored one only if it was found; otherwise _from and _to
    // apply.
    const tf::Color from = _useInitialColorAsFrom && known ? initial : _from;
    const tf::Color to = _useInitialColorAsTo && known ? initial : _to;
    // A curve may overshoot; ratio 1.2 is treated as 1, which keeps the channels between the two
    // colours.
    const float r = std::clamp(ratio, 0.f, 1.f);
    target->SetColor(tf::Color(from.r + r * (to.r - from.r), from.g + r * (to.g - from.g), from.b + r * (to.b - from.b),
                               from.a + r * (to.a - from.a)));
}

void AnimationColorModule::RestoreToInitialState(AnimationInstance& instance) {
    tf::Ref<tf::Graphic> target;
    tf::Color initial;
    if (instance.InitialState().TryGetValue("colorTarget", target) && target &&
        instance.InitialState().TryGetValue("initialColor", initial))
        target->SetColor(initial);
}

}  // namespace MorvalenTools::Menus::Animations
