/*
 * Runs steps one by one: PlayStep hands a step to the service with itself as the completion, until
 * the index passes the end of the list.
 */
#include "MorvalenTools/menus/animations/AnimationSequence.h"

#include "MorvalenTools/menus/animations/AnimationService.h"

namespace MorvalenTools::Menus::Animations {

AnimationSequence::AnimationSequence(tf::RectTransform* rt, std::vector<AnimationSettings*> steps,
                                     std::vector<std::function<void()>> endCallBacks)
    : _rt(rt), _animationsToPlay(std::move(steps)), _endCallBacks(std::move(endCallBacks)) {}

void AnimationSequence::Start() { PlayStep(); }

void AnimationSequence::PlayStep() {
    if (_currentIndex >= static_cast<int>(_animationsToPlay.size())) {
        // Finished() tests for an empty list, so this is what marks the sequence as done.
        _animationsToPlay.clear();
        return;
    }
    const auto i = static_cast<std::size_t>(_currentIndex);
    // The callback list may be shorter than the steps; a missing entry means no callback.
    std::function<void()> callback = i < _endCallBacks.size() ? _endCallBacks[i] : nullptr;
    // The completion holds the sequence alive until its last step.
    std::shared_ptr<AnimationSequence> self = shared_from_this();
    AnimationSettings* step = _animationsToPlay[i];
    // Advance before Play: a zero-length step ends inside that call and re-enters PlayStep, which
    // would otherwise start the same step again. While step 0 runs, CurrentIndex() is already 1.
    ++_currentIndex;
    if (AnimationService* service = AnimationService::Instance())
        service->Play(_rt.get(), step, [self, callback] {
            if (callback) callback();
            self->PlayStep();
        });
}

void AnimationSequence::Stop() {
    if (AnimationService* service = AnimationService::Instance()) service->Stop(_rt.get());
}

}  // namespace MorvalenTools::Menus::Animations
