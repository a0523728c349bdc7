// AnimationSequence: several AnimationSettings played one after the other on one rectangle, with an
// optional callback after each step. Stopping the rectangle's animation halts it.
//   auto seq = AnimationService::Instance()->Play(rt, {popIn, bump}, [] { /* after the last */ });
#pragma once

#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <memory>
#include <vector>

namespace MorvalenTools::Menus::Animations {

class AnimationSettings;

class AnimationSequence : public std::enable_shared_from_this<AnimationSequence> {
public:
    AnimationSequence(tf::RectTransform* rt, std::vector<AnimationSettings*> steps,
                      std::vector<std::function<void()>> endCallBacks);
    // Plays step 0 (separate from the constructor so that the steps can hold the sequence alive).
    void Start();
    void Stop();
    int CurrentIndex() const { return _currentIndex; }
    bool Finished() const { return _animationsToPlay.empty(); }

private:
    void PlayStep();

    tf::Ref<tf::RectTransform> _rt;
    std::vector<AnimationSettings*> _animationsToPlay;
    std::vector<std::function<void()>> _endCallBacks;
    int _currentIndex = 0;
};

}  // namespace MorvalenTools::Menus::Animations
