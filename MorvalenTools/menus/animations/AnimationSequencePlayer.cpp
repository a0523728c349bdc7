/*
 * Turns the asset list into raw step pointers, hands them to the service and keeps the returned
 * sequence so that Stop can reach it.
 */
#include "MorvalenTools/menus/animations/AnimationSequencePlayer.h"

#include "MorvalenTools/menus/animations/AnimationService.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationSequencePlayer, "AnimationSequencePlayer",
                 "MorvalenTools.Menus.Animations.AnimationSequencePlayer");

void AnimationSequencePlayer::Play() {
    std::vector<AnimationSettings*> steps;
    // Empty references are dropped because the service refuses null settings without running the
    // completion, which would halt the sequence there.
    for (const auto& s : AnimationsToPlay)
        if (s) steps.push_back(s.get());
    if (steps.empty()) return;
    AnimationService* service = AnimationService::Instance();
    if (!service) return;
    if (!_rt) _rt = tf::RectTransform::Of(gameObject());
    // The callback can outlive this component, so it holds a Ref and tests it before raising the
    // event.
    tf::Ref<AnimationSequencePlayer> self(this);
    _sequence = service->Play(_rt.get(), std::move(steps), [self] {
        if (self) self->_endCallBack.Invoke();
    });
}

void AnimationSequencePlayer::Play(std::vector<tf::AssetRef<AnimationSettings>> newAnimations) {
    // The new list stays in place for later calls of Play().
    AnimationsToPlay = std::move(newAnimations);
    Play();
}

void AnimationSequencePlayer::Stop() {
    if (_sequence) _sequence->Stop();
}

}  // namespace MorvalenTools::Menus::Animations
