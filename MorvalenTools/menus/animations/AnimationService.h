// AnimationService: plays AnimationSettings on UI rectangles, one animation per rectangle: a new one
// snaps the old to its end pose and replaces it. It hosts every animation routine, fades canvas
// groups, runs delayed actions and any routine handed to it. Made on first use, on an object named
// "[Animation Service]" under the menu manager when there is one. UI animations run on real time.
//   AnimationService::Instance()->Play(rt, pressSettings, [] { ... });
//   AnimationService::Instance()->FadeOut(group, 0.3f, nullptr);
//   AnimationService::ActionIn([] { ... }, 1.f);   // game time
#pragma once

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "MorvalenTools/menus/animations/AnimationSettings.h"
#include "engine/ui/CanvasGroup.h"

#include <unordered_map>
#include <vector>

namespace MorvalenTools::Menus::Animations {

class AnimationSequence;

class AnimationService final : public tf::Behaviour {
public:
    static constexpr const char* INSTANCE_NAME = "[Animation Service]";
    static constexpr float VISIBLE = 1.0f;
    static constexpr float INVISIBLE = 0.0f;

    struct CanvasGroupInfo {
        tf::Ref<tf::CanvasGroup> canvasGroup;
        tf::RoutineHandle routine;
    };

    ~AnimationService() override;
    // The service; made on first use (never while the application quits).
    static AnimationService* Instance();
    static bool Exists() { return instance_ != nullptr; }

    std::shared_ptr<AnimationInstance> Play(tf::RectTransform* rt, AnimationSettings* settings,
                                            std::function<void()> endCallBack = nullptr);
    // A delay of 0 or less uses the asset's own.
    std::shared_ptr<AnimationInstance> Play(tf::RectTransform* rt, AnimationSettings* settings, float delay,
                                            std::function<void()> endCallBack);
    std::shared_ptr<AnimationSequence> Play(tf::RectTransform* rt, std::vector<AnimationSettings*> settings,
                                            std::function<void()> endCallBack = nullptr);
    std::shared_ptr<AnimationSequence> Play(tf::RectTransform* rt, std::vector<AnimationSettings*> settings,
                                            std::vector<std::function<void()>> endCallBacks);
    void Stop(tf::RectTransform* rt);
    void Stop(const std::shared_ptr<AnimationInstance>& instance);
    void StopAllAnimations();
    bool IsAnimated(tf::RectTransform* rt) const;
    std::vector<std::shared_ptr<AnimationInstance>> InstancesPlayingSetting(const AnimationSettings* settings) const;
    std::size_t AnimatedCount() const { return _animationInstances.size(); }

    tf::RoutineHandle Play(tf::Routine routine) { return StartCoroutine(std::move(routine)); }
    void Stop(tf::RoutineHandle handle) { StopCoroutine(handle); }
    static tf::RoutineHandle ActionIn(std::function<void()> action, float delay);

    void FadeIn(tf::CanvasGroup* group, float duration, std::function<void()> onEnd);
    void FadeOut(tf::CanvasGroup* group, float duration, std::function<void()> onEnd);

private:
    void Fade(tf::CanvasGroup* group, float from, float to, float duration, std::function<void()> onEnd);
    void Forget(tf::RectTransform* rt, const AnimationInstance* instance);

    static inline AnimationService* instance_ = nullptr;
    std::unordered_map<const tf::RectTransform*, std::shared_ptr<AnimationInstance>> _animationInstances;
    std::unordered_map<const tf::CanvasGroup*, CanvasGroupInfo> _playingCanvasGroups;
};

}  // namespace MorvalenTools::Menus::Animations
