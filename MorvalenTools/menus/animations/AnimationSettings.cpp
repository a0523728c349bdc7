/*
 * Connects an animation asset to the service that plays it and to the modules that do the visible
 * work. Play passes the asset to the service, which calls back into InstanceFromSettings to build
 * the running instance. UpdateCallback and RestoreToInitialState then pass progress and reset on
 * to the modules in list order.
 */
#include "MorvalenTools/menus/animations/AnimationSettings.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "MorvalenTools/menus/animations/AnimationService.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationSettings, "AnimationSettings", "MorvalenTools.Menus.Animations.AnimationSettings");
TF_REGISTER_TYPE(AnimationModule, "AnimationModule", "MorvalenTools.Menus.Animations.AnimationModule");

std::shared_ptr<AnimationInstance> AnimationSettings::Play(tf::RectTransform* rt, std::function<void()> onEnd) {
    AnimationService* service = AnimationService::Instance();
    // Null when there is no service, as when the application quits before one was made.
    return service ? service->Play(rt, this, std::move(onEnd)) : nullptr;
}

std::shared_ptr<AnimationInstance> AnimationSettings::Play(tf::RectTransform* rt, float overrideDelay,
                                                           std::function<void()> onEnd) {
    AnimationService* service = AnimationService::Instance();
    return service ? service->Play(rt, this, overrideDelay, std::move(onEnd)) : nullptr;
}

std::shared_ptr<AnimationInstance> AnimationSettings::InstanceFromSettings(tf::Behaviour* caster, tf::RectTransform* rt) {
    auto instance = std::make_shared<AnimationInstance>(caster, rt, this);
    // Gives modules their one chance to store per-run values in the instance before it starts.
    // Empty references are skipped here and in the loops below.
    for (const auto& module : _modules)
        if (AnimationModule* m = module.get()) m->AddToInstance(*instance);
    return instance;
}

void AnimationSettings::UpdateCallback(AnimationInstance& instance, float ratio) {
    // Order matters when modules write the same property: translate and swerve both set the
    // anchored position outright, so the later one wins.
    for (const auto& module : _modules)
        if (AnimationModule* m = module.get()) m->UpdateCallback(instance, ratio);
}

void AnimationSettings::RestoreToInitialState(AnimationInstance& instance) {
    for (const auto& module : _modules)
        if (AnimationModule* m = module.get()) m->RestoreToInitialState(instance);
}

}  // namespace MorvalenTools::Menus::Animations
