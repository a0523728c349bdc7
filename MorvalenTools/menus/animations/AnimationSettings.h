// AnimationSettings: a UI animation as data — how long, after which delay, along which curve, how
// often — and the modules that turn its progress into changes of the element.
//   {"$type": "AnimationSettings", "_duration": 0.2, "_curve": {...}, "_playBackType": 0,
//    "_modules": ["Animations/Modules/PressScale"]}
//   settings->Play(buttonRect, [] { /* done */ });
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/AnimationCurve.h"

#include <functional>
#include <memory>
#include <vector>

namespace tf {
// Declarations are enough here, as these types appear only behind pointers and references.
class Behaviour;
class RectTransform;
}  // namespace tf

namespace MorvalenTools::Menus::Animations {

class AnimationInstance;

class AnimationSettings final : public tf::Asset {
public:
    // Asset data stores these as numbers, so existing values must keep their meaning. PlayOnce is
    // the one type whose completion removes it from the service's registry.
    enum class AnimationPlayBackType { PlayOnce = 0, Loop = 1, PingPong = 2 };
    // Used by the translate module: In ends at the element's initial position, Out starts from it.
    enum class AnimationDirection { In = 0, Out = 1 };

    float _duration = 1;
    float _delay = 0;
    tf::AnimationCurve _curve = tf::AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationPlayBackType _playBackType = AnimationPlayBackType::PlayOnce;
    bool _delayBeforeFirstIteration = false;
    // Applied in this order. A module is shared by the instances playing this asset, so values
    // belonging to one run go into the instance's InitialState, not into the module.
    std::vector<tf::AssetRef<AnimationModule>> _modules;

    // The strings are the keys used in asset data; renaming one cuts it off from existing assets.
    template <class V> void Fields(V& v) {
        v("_duration", _duration); v("_delay", _delay); v("_curve", _curve); v("_playBackType", _playBackType);
        v("_delayBeforeFirstIteration", _delayBeforeFirstIteration); v("_modules", _modules);
    }
    TF_VISIT_FIELDS

    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    AnimationPlayBackType PlayBackType() const { return _playBackType; }
    bool DelayBeforeFirstIteration() const { return _delayBeforeFirstIteration; }

    std::shared_ptr<AnimationInstance> Play(tf::RectTransform* rt, std::function<void()> onEnd = nullptr);
    std::shared_ptr<AnimationInstance> Play(tf::RectTransform* rt, float overrideDelay, std::function<void()> onEnd);

    // Doesn't start or register anything; the service does both. The caster it passes is itself.
    std::shared_ptr<AnimationInstance> InstanceFromSettings(tf::Behaviour* caster, tf::RectTransform* rt);
    void UpdateCallback(AnimationInstance& instance, float ratio);
    void RestoreToInitialState(AnimationInstance& instance);
    float ValueFromCurve(float ratio) const { return _curve.Evaluate(ratio); }
    // Add modules before playing: AddToInstance runs when an instance is built, so one already
    // running misses that step.
    void AddModule(std::shared_ptr<AnimationModule> module) { _modules.emplace_back(std::move(module)); }
};

}  // namespace MorvalenTools::Menus::Animations
