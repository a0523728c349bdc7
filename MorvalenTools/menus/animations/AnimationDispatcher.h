// AnimationDispatcher: plays an animation on each of several rectangles at once.
//   {"$type": "AnimationDispatcher", "Dispatch": [{"Target": {"$id": 4}, "Setting": "Animations/PopIn"}]}
#pragma once

#include "MorvalenTools/menus/animations/AnimationComponent.h"
#include "MorvalenTools/menus/animations/AnimationSettings.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace MorvalenTools::Menus::Animations {

// Play and Stop both walk Dispatch, and the base class calls them on enable and disable while
// PlayOnEnable holds.
class AnimationDispatcher final : public AnimationComponent {
public:
    struct DispatchMember {
        tf::Ref<tf::RectTransform> Target;
        tf::AssetRef<AnimationSettings> Setting;
        bool OverrideDelay = false;
        // Seconds, read only when OverrideDelay is set.
        float Delay = 0;
        // Left out of Fields, so it is set from code, through Dispatch or the Play overload that
        // takes a list.
        std::function<void()> EndCallBack;
        template <class V> void Fields(V& v) {
            v("Target", Target); v("Setting", Setting); v("OverrideDelay", OverrideDelay); v("Delay", Delay);
        }
    };
    std::vector<DispatchMember> Dispatch;

    // playOnEnable belongs to the base class, which lists no fields of its own, so it is visited
    // here.
    template <class V> void Fields(V& v) { v("Dispatch", Dispatch); v("PlayOnEnable", playOnEnable); }
    TF_VISIT_FIELDS

    void Play() override;
    void Play(std::vector<DispatchMember> dispatch);
    void Stop() override;
};

}  // namespace MorvalenTools::Menus::Animations
