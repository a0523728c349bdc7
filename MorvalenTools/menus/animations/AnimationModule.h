// AnimationModule: one building block of an AnimationSettings asset. It turns the animation's curve
// value into one visible change of the element (position, scale, rotation, alpha, colour, characters).
// Modules are shared assets: what they need of an element's initial state goes into its instance.
#pragma once

#include "engine/assets/Asset.h"

namespace MorvalenTools::Menus::Animations {

class AnimationInstance;

class AnimationModule : public tf::Asset {
public:
    virtual void AddToInstance(AnimationInstance& /*instance*/) {}
    virtual void RestoreToInitialState(AnimationInstance& /*instance*/) {}
    // `ratio` is the curve's value, not clamped: each module decides what overshoot means for it.
    virtual void UpdateCallback(AnimationInstance& instance, float ratio) = 0;
};

}  // namespace MorvalenTools::Menus::Animations
