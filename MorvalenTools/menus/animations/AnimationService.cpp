/*
 * Keeps a registry of running animations keyed by rectangle, and a second table of canvas group
 * fades. Play clears the rectangle's old entry, builds an instance from the settings, registers it
 * and starts it; the entry leaves again through Forget or one of the Stop methods. Entries are
 * erased before an instance is stopped or a completion runs, so that callbacks can call back into
 * the service and find the registry up to date. Sequences are layered on top: they call the
 * single-animation Play once per step.
 */
#include "MorvalenTools/menus/animations/AnimationService.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/menus/animations/AnimationSequence.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"

#include <algorithm>

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationService, "AnimationService", "MorvalenTools.Menus.Animations.AnimationService");

AnimationService::~AnimationService() {
    // A later Instance() call can then make a new service; the test keeps another registered
    // service in place.
    if (instance_ == this) instance_ = nullptr;
}

AnimationService* AnimationService::Instance() {
    // While quitting, this returns the existing service or null and creates nothing, so callers
    // must test the result.
    if (instance_ || tf::Application::isQuitting()) return instance_;
    tf::GameObject* go = tf::GameObject::Create(INSTANCE_NAME);
    if (MenuManager::Exists()) {
        go->transform()->SetParent(MenuManager::Instance()->transform(), false);
        go->transform()->SetLocalPosition({0, 0, 0});
    }
    instance_ = go->AddComponent<AnimationService>();
    return instance_;
}

std::shared_ptr<AnimationInstance> AnimationService::Play(tf::RectTransform* rt, AnimationSettings* settings,
                                                          std::function<void()> endCallBack) {
    // Zero means no override of the asset's delay.
    return Play(rt, settings, 0, std::move(endCallBack));
}

std::shared_ptr<AnimationInstance> AnimationService::Play(tf::RectTransform* rt, AnimationSettings* settings, float delay,
                                                          std::function<void()> endCallBack) {
    if (!rt) {
        tf::Log::Warning("Trying to animate a null RectTransform...");
        return nullptr;
    }
    if (!settings) {
        tf::Log::Warning("Trying to play a null AnimationSetting...");
        return nullptr;
    }
    std::function<void()> chain;
    // A play-once animation unregisters itself when it completes. The other types get the caller's
    // callback unwrapped and stay registered until stopped or replaced.
    if (settings->PlayBackType() == AnimationSettings::AnimationPlayBackType::PlayOnce) {
        chain = [this, rt, end = std::move(endCallBack)] {
            // Forget comes before the callback, which may start the next animation on this
            // rectangle, as sequences do. In the other order, that Play would find the finished
            // instance and stop it, and Forget would then erase the new one.
            Forget(rt, nullptr);
            if (end) end();
        };
    } else {
        chain = std::move(endCallBack);
    }
    // The old animation is stopped before the new instance is built, because modules read the
    // element's state at that moment; the text module, for example, stores the current character
    // limit. The local shared pointer keeps the old instance alive once its entry is gone.
    if (auto it = _animationInstances.find(rt); it != _animationInstances.end()) {
        std::shared_ptr<AnimationInstance> old = it->second;
        _animationInstances.erase(it);
        old->Stop(false);
    }
    std::shared_ptr<AnimationInstance> instance = settings->InstanceFromSettings(this, rt);
    // Registered before it starts, so that an animation ending inside Play finds its entry and
    // removes it.
    _animationInstances[rt] = instance;
    instance->Play(delay, std::move(chain));
    AnimationInstance* raw = instance.get();
    // The handler captures a raw pointer, used just for comparison; a shared pointer stored in the
    // instance's own event would keep the instance alive in a cycle.
    instance->Stopped.Add([this, rt, raw] { Forget(rt, raw); });
    // A zero-length play-once animation ends inside Play and has already left the registry.
    return instance;
}

// With an instance given, the entry is erased only if it still holds that instance, so a late stop
// event can't unregister a successor. Null erases whatever is registered for the rectangle.
void AnimationService::Forget(tf::RectTransform* rt, const AnimationInstance* instance) {
    auto it = _animationInstances.find(rt);
    if (it == _animationInstances.end()) return;
    if (instance && it->second.get() != instance) return;
    _animationInstances.erase(it);
}

std::shared_ptr<AnimationSequence> AnimationService::Play(tf::RectTransform* rt, std::vector<AnimationSettings*> settings,
                                                          std::function<void()> endCallBack) {
    std::vector<std::function<void()>> callbacks;
    // The single callback goes in the last slot: with three steps the list becomes {none, none,
    // endCallBack}. Without a callback the list stays empty, which PlayStep accepts.
    if (endCallBack) {
        callbacks.resize(settings.size());
        if (!callbacks.empty()) callbacks.back() = std::move(endCallBack);
    }
    return Play(rt, std::move(settings), std::move(callbacks));
}

std::shared_ptr<AnimationSequence> AnimationService::Play(tf::RectTransform* rt, std::vector<AnimationSettings*> settings,
                                                          std::vector<std::function<void()>> endCallBacks) {
    if (settings.empty()) {
        tf::Log::Warning("Trying to play a null AnimationSetting sequence...");
        return nullptr;
    }
    // Shared ownership must exist before Start, since PlayStep calls shared_from_this. The caller
    // may drop the result; the pending completion keeps the sequence alive.
    auto sequence = std::make_shared<AnimationSequence>(rt, std::move(settings), std::move(endCallBacks));
    sequence->Start();
    return sequence;
}

void AnimationService::Stop(tf::RectTransform* rt) {
    if (!rt) return;
    auto it = _animationInstances.find(rt);
    if (it == _animationInstances.end()) return;
    // Keeps the instance alive after the erase, which may drop the last other reference.
    std::shared_ptr<AnimationInstance> instance = it->second;
    _animationInstances.erase(it);
    instance->Stop(false);
}

void AnimationService::Stop(const std::shared_ptr<AnimationInstance>& instance) {
    if (instance) Stop(instance->Rt());
}

void AnimationService::StopAllAnimations() {
    // Stopping an instance can run handlers that change the map, which would break a direct
    // iteration. The keys are copied first and looked up again one by one; an animation started
    // meanwhile on a rectangle outside this copy keeps playing.
    std::vector<const tf::RectTransform*> keys;
    keys.reserve(_animationInstances.size());
    for (const auto& [rt, _] : _animationInstances) keys.push_back(rt);
    for (const tf::RectTransform* rt : keys) {
        auto it = _animationInstances.find(rt);
        if (it == _animationInstances.end()) continue;
        std::shared_ptr<AnimationInstance> instance = it->second;
        _animationInstances.erase(it);
        instance->Stop(false);
    }
}

bool AnimationService::IsAnimated(tf::RectTransform* rt) const { return rt && _animationInstances.contains(rt); }

std::vector<std::shared_ptr<AnimationInstance>> AnimationService::InstancesPlayingSetting(
    const AnimationSettings* settings) const {
    std::vector<std::shared_ptr<AnimationInstance>> out;
    // Matches by address: an equal but separate asset doesn't count.
    for (const auto& [rt, instance] : _animationInstances)
        if (instance->Settings() == settings) out.push_back(instance);
    return out;
}

namespace {
// Parameters are taken by value because the coroutine outlives the call that started it.
tf::Routine ActionAfter(std::function<void()> action, float delay) {
    if (!action) co_return;
    co_await tf::Wait::Seconds(delay);
    action();
}

// Fades by elapsed time, so the frame rate doesn't change its length. From 1 to 0 over 0.4 s, p is
// 0.25 after 0.1 s and alpha is 0.75. A duration of 0 skips the loop, and with it the division,
// and goes straight to the end value.
tf::Routine FadeGroup(tf::Ref<tf::CanvasGroup> group, float from, float to, float duration, std::function<void()> onEnd) {
    const double start = tf::Time::timeAsDouble();
    if (group) group->alpha = from;
    while (tf::Time::timeAsDouble() < start + duration) {
        // The group may be destroyed between frames; the fade then ends here without calling
        // onEnd.
        if (!group) co_return;
        const float p = std::clamp(static_cast<float>((tf::Time::timeAsDouble() - start) / duration), 0.f, 1.f);
        group->alpha = from + p * (to - from);
        co_await tf::Wait::NextFrame();
    }
    // The loop exits before p reaches 1, so the exact end value is set here.
    if (group) group->alpha = to;
    if (onEnd) onEnd();
}
}  // namespace

tf::RoutineHandle AnimationService::ActionIn(std::function<void()> action, float delay) {
    AnimationService* service = Instance();
    if (!service || !action) return {};
    return service->StartCoroutine(ActionAfter(std::move(action), delay));
}

void AnimationService::FadeIn(tf::CanvasGroup* group, float duration, std::function<void()> onEnd) {
    Fade(group, INVISIBLE, VISIBLE, duration, std::move(onEnd));
}

void AnimationService::FadeOut(tf::CanvasGroup* group, float duration, std::function<void()> onEnd) {
    Fade(group, VISIBLE, INVISIBLE, duration, std::move(onEnd));
}

// Starts from the given alpha, not the current one: FadeIn on a half-visible group first drops it
// to 0. A fade already running on the group is stopped, and its onEnd is not called.
void AnimationService::Fade(tf::CanvasGroup* group, float from, float to, float duration, std::function<void()> onEnd) {
    if (!group) return;
    CanvasGroupInfo& info = _playingCanvasGroups[group];
    // True for a new entry, and for one left by a destroyed group whose address is now reused; the
    // stale routine handle is dropped with it.
    if (info.canvasGroup.get() != group) info = CanvasGroupInfo{group, {}};
    if (info.routine) StopCoroutine(info.routine);
    info.routine = StartCoroutine(FadeGroup(group, from, to, duration, std::move(onEnd)));
}

}  // namespace MorvalenTools::Menus::Animations
