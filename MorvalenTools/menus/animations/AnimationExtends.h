// AnimationExtends: UI-rectangle shorthands that forward to the AnimationService.
//   AnimationExtends::PlayAnimation(rt, popIn, nullptr);
//   AnimationExtends::PlayAnimationDispatch({a, b, c}, {popIn, bump});   // two animations: the shorter list
#pragma once

#include "MorvalenTools/menus/animations/AnimationService.h"

namespace MorvalenTools::Menus::Animations {

// Holds no state of its own; a caller keeps the returned pointer if it wants to stop the animation
// or query it later.
struct AnimationExtends {
    // Null when there is no service. A delay of 0 leaves the wait to the asset's Delay, as
    // AnimationInstance::Play decides.
    static std::shared_ptr<AnimationInstance> PlayAnimation(tf::RectTransform* rt, AnimationSettings* settings,
                                                            std::function<void()> endCallBack = nullptr, float delay = 0);
    static std::shared_ptr<AnimationSequence> PlayAnimationSequence(tf::RectTransform* rt,
                                                                    std::vector<AnimationSettings*> settings,
                                                                    std::function<void()> endCallBack = nullptr);
    // Plays the same asset on each rectangle; no delay or end callback can be given here.
    static std::vector<std::shared_ptr<AnimationInstance>> PlayAnimationDispatch(const std::vector<tf::RectTransform*>& rts,
                                                                                 AnimationSettings* settings);
    // Pairs rts[i] with settings[i]; entries beyond the shorter list are ignored.
    static std::vector<std::shared_ptr<AnimationInstance>> PlayAnimationDispatch(
        const std::vector<tf::RectTransform*>& rts, const std::vector<AnimationSettings*>& settings);
};

}  // namespace MorvalenTools::Menus::Animations
