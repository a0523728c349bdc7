/*
 * Plays one animation asset on the object's own rectangle through the AnimationService and relays
 * its end to the _endCallBack event.
 */
#include "MorvalenTools/menus/animations/AnimationPlayer.h"

#include "MorvalenTools/menus/animations/AnimationService.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationComponent, "AnimationComponent", "MorvalenTools.Menus.Animations.AnimationComponent");
TF_REGISTER_TYPE(AnimationPlayer, "AnimationPlayer", "MorvalenTools.Menus.Animations.AnimationPlayer");

tf::RectTransform* AnimationPlayer::Rt() {
    // Looked up on first use and again whenever the Ref reads null.
    if (!_rt) _rt = tf::RectTransform::Of(gameObject());
    return _rt.get();
}

void AnimationPlayer::Play() {
    AnimationSettings* settings = AnimationToPlay.get();
    AnimationService* service = settings ? AnimationService::Instance() : nullptr;
    if (!service) return;
    // The callback may run after this component is gone, so it holds a Ref and tests it instead of
    // capturing this.
    tf::Ref<AnimationPlayer> self(this);
    service->Play(Rt(), settings, OverrideDelay ? Delay : 0, [self] {
        if (self) self->_endCallBack.Invoke();
    });
}

void AnimationPlayer::Play(tf::AssetRef<AnimationSettings> newAnimation) {
    // Replaces the stored asset, so later plays, on enable too, use the new one.
    AnimationToPlay = std::move(newAnimation);
    Play();
}

void AnimationPlayer::Stop() {
    if (AnimationService::Exists()) AnimationService::Instance()->Stop(Rt());
}

}  // namespace MorvalenTools::Menus::Animations
