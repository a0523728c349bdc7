/*
 * Static shorthands over AnimationService::Play for one animation, a sequence, or several
 * rectangles at once. The dispatch forms call PlayAnimation for each rectangle and collect the
 * instances that come back. With no service, the single and sequence forms return null without
 * calling the end callback, and the dispatch forms return an empty list.
 */
#include "MorvalenTools/menus/animations/AnimationExtends.h"

#include <algorithm>

namespace MorvalenTools::Menus::Animations {

std::shared_ptr<AnimationInstance> AnimationExtends::PlayAnimation(tf::RectTransform* rt, AnimationSettings* settings,
                                                                   std::function<void()> endCallBack, float delay) {
    AnimationService* service = AnimationService::Instance();
    // The service takes the delay before the callback, the reverse of this function's order.
    return service ? service->Play(rt, settings, delay, std::move(endCallBack)) : nullptr;
}

std::shared_ptr<AnimationSequence> AnimationExtends::PlayAnimationSequence(tf::RectTransform* rt,
                                                                           std::vector<AnimationSettings*> settings,
                                                                           std::function<void()> endCallBack) {
    AnimationService* service = AnimationService::Instance();
    return service ? service->Play(rt, std::move(settings), std::move(endCallBack)) : nullptr;
}

std::vector<std::shared_ptr<AnimationInstance>> AnimationExtends::PlayAnimationDispatch(
    const std::vector<tf::RectTransform*>& rts, AnimationSettings* settings) {
    std::vector<std::shared_ptr<AnimationInstance>> out;
    // Null results are dropped, so the list may be shorter than rts and its indices need not
    // match.
    for (tf::RectTransform* rt : rts)
        if (auto instance = PlayAnimation(rt, settings)) out.push_back(std::move(instance));
    return out;
}

std::vector<std::shared_ptr<AnimationInstance>> AnimationExtends::PlayAnimationDispatch(
    const std::vector<tf::RectTransform*>& rts, const std::vector<AnimationSettings*>& settings) {
    std::vector<std::shared_ptr<AnimationInstance>> out;
    // Pairs by index up to the shorter list: 3 rectangles with 2 settings play 2 animations, and
    // the third rectangle is left alone.
    const std::size_t n = std::min(rts.size(), settings.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto instance = PlayAnimation(rts[i], settings[i])) out.push_back(std::move(instance));
    return out;
}

}  // namespace MorvalenTools::Menus::Animations
