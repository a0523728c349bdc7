/*
 * Hands each target and setting pair in Dispatch to the AnimationService, and on Stop asks the
 * service to stop each target in the current list.
 */
#include "MorvalenTools/menus/animations/AnimationDispatcher.h"

#include "MorvalenTools/menus/animations/AnimationService.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationDispatcher, "AnimationDispatcher", "MorvalenTools.Menus.Animations.AnimationDispatcher");

void AnimationDispatcher::Play() {
    if (Dispatch.empty()) return;
    AnimationService* service = AnimationService::Instance();
    if (!service) return;
    // Members without a target or setting are skipped. A delay of 0 is the value for which
    // AnimationInstance::Play falls back to the asset's own delay.
    for (const DispatchMember& m : Dispatch)
        if (m.Target && m.Setting) service->Play(m.Target.get(), m.Setting.get(), m.OverrideDelay ? m.Delay : 0, m.EndCallBack);
}

// The new list is kept, so a later Stop or re-enable works on it.
void AnimationDispatcher::Play(std::vector<DispatchMember> dispatch) {
    Dispatch = std::move(dispatch);
    Play();
}

void AnimationDispatcher::Stop() {
    if (!AnimationService::Exists()) return;
    for (const DispatchMember& m : Dispatch) AnimationService::Instance()->Stop(m.Target.get());
}

}  // namespace MorvalenTools::Menus::Animations
