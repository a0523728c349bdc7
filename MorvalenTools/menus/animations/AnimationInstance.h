// AnimationInstance: one AnimationSettings playing on one UI rectangle. It records the element's
// initial state when made (and the modules add what they need), runs one iteration at a time as a
// routine on its caster (the AnimationService), and chains the next iteration for loops.
//   auto instance = AnimationService::Instance()->Play(rt, settings, nullptr);
//   instance->Stop(/*restoreInitialState=*/true);
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace MorvalenTools::Menus::Animations {

class AnimationSettings;

class AnimationInstance : public std::enable_shared_from_this<AnimationInstance> {
public:
    struct AnimationInitialState {
        tf::Vector2 _anchoredPosition{0};
        tf::Vector3 _localPosition{0};
        tf::Vector3 _localScale{1};
        tf::Quaternion _localRotation{};

        // Stores the value unless the key is taken (false then).
        bool TryAddValue(const std::string& key, std::any value) { return _otherValues.emplace(key, std::move(value)).second; }
        template <class T> bool TryGetValue(const std::string& key, T& value) const {
            auto it = _otherValues.find(key);
            if (it != _otherValues.end()) {
                if (const T* v = std::any_cast<T>(&it->second)) {
                    value = *v;
                    return true;
                }
            }
            value = T{};
            return false;
        }

    private:
        std::map<std::string, std::any> _otherValues;
    };

    AnimationInstance(tf::Behaviour* caster, tf::RectTransform* rt, AnimationSettings* settings);

    tf::Event<> Stopped;

    AnimationSettings* Settings() const { return _settings; }
    tf::RectTransform* Rt() const { return _rt.get(); }
    AnimationInitialState& InitialState() { return _initialState; }
    tf::RoutineHandle Handle() const { return _handle; }
    operator tf::RoutineHandle() const { return _handle; }  // NOLINT: an instance stands for its routine
    bool Reversed() const { return _reversed; }

    void Play(std::function<void()> endCallBack) { Play(0, std::move(endCallBack)); }
    void Play(float delay, std::function<void()> endCallBack);
    void Stop(bool restoreInitialState);

private:
    tf::Routine Iterate(float delay, std::function<void()> chain);

    tf::Ref<tf::RectTransform> _rt;
    AnimationSettings* _settings;
    tf::Ref<tf::Behaviour> _caster;
    tf::RoutineHandle _handle;
    bool _reversed = false;
    AnimationInitialState _initialState;
};

}  // namespace MorvalenTools::Menus::Animations
