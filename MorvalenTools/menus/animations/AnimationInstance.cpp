/*
 * Runs an animation as a chain of coroutine iterations. Play decides what follows an iteration,
 * stops the one in progress and starts Iterate on the caster. Iterate waits, feeds curve values to
 * the settings each frame on unscaled time, then calls the chain. _handle names the current
 * iteration, which is how Play and Stop cancel it.
 */
#include "MorvalenTools/menus/animations/AnimationInstance.h"

#include "MorvalenTools/menus/animations/AnimationSettings.h"
#include "engine/core/Time.h"
#include "engine/object/Transform.h"

namespace MorvalenTools::Menus::Animations {

using PlayBack = AnimationSettings::AnimationPlayBackType;

AnimationInstance::AnimationInstance(tf::Behaviour* caster, tf::RectTransform* rt, AnimationSettings* settings)
    : _rt(rt), _settings(settings), _caster(caster) {
    if (rt) {
        _initialState._anchoredPosition = rt->anchoredPosition();
        _initialState._localPosition = rt->transform()->localPosition();
        _initialState._localScale = rt->transform()->localScale();
        _initialState._localRotation = rt->transform()->localRotation();
    }
}

void AnimationInstance::Play(float delay, std::function<void()> endCallBack) {
    std::function<void()> chain;
    const PlayBack type = _settings->PlayBackType();
    if (type == PlayBack::PlayOnce) {
        chain = [this, end = std::move(endCallBack)] {
            // Cleared before the callback, so that a Play made from there does not try to stop
            // this finished routine.
            _handle = {};
            if (end) end();
        };
    } else {
        if (type == PlayBack::PingPong) _reversed = !_reversed;
        chain = [this, end = std::move(endCallBack)] {
            // The next iteration gets no callback, so a loop calls end once, after its first
            // iteration. It is started before end runs, so a Stop made there cancels it.
            Play(0, nullptr);
            if (end) end();
        };
    }
    if (_handle && _caster) _caster->StopCoroutine(_handle);
    _handle = {};
    if (!_caster) return;
    // With an asset delay of 0.5, a delay of 0.2 waits 0.2 s and a delay of 0 waits 0.5 s. Loops
    // continue with 0, so they wait the asset's delay before each further iteration.
    const float wait = delay > 0 ? delay : _settings->Delay();
    _handle = _caster->StartCoroutine(Iterate(wait, std::move(chain)));
}

tf::Routine AnimationInstance::Iterate(float delay, std::function<void()> chain) {
    // Held by the routine: the registry may drop the instance while an iteration runs.
    std::shared_ptr<AnimationInstance> self = shared_from_this();
    if (!_rt || !_caster) co_return;
    AnimationSettings& s = *_settings;
    float timer = 0;
    if (delay > 0) {
        // Holds the starting value during the wait; otherwise the element keeps its current look
        // until the delay is over.
        if (!s.DelayBeforeFirstIteration()) s.UpdateCallback(*this, s.ValueFromCurve(_reversed ? 1.f : 0.f));
        co_await tf::Wait::RealSeconds(delay);
    }
    const float duration = s.Duration();
    while (timer < duration) {
        if (!_rt) co_return;
        const float a = timer / duration;
        s.UpdateCallback(*this, s.ValueFromCurve(_reversed ? 1 - a : a));
        timer += tf::Time::unscaledDeltaTime();
        co_await tf::Wait::NextFrame();
    }
    if (!_rt) co_return;
    // The loop ends without sending progress 1, so the exact end value is set here; a duration of
    // 0 goes straight to it.
    s.UpdateCallback(*this, s.ValueFromCurve(_reversed ? 0.f : 1.f));
    chain();
}

// Leaves the element at its recorded initial state or at the curve's end value. The end callback
// is not called, and Stopped is raised even when the rectangle is gone.
void AnimationInstance::Stop(bool restoreInitialState) {
    if (_handle && _caster) _caster->StopCoroutine(_handle);
    _handle = {};
    if (_rt) {
        if (restoreInitialState)
            _settings->RestoreToInitialState(*this);
        else
            _settings->UpdateCallback(*this, _settings->ValueFromCurve(1));
    }
    Stopped.Invoke();
}

}  // namespace MorvalenTools::Menus::Animations
