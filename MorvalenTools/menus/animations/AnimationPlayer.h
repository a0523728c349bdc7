// AnimationPlayer: plays one AnimationSettings on its own rectangle (on enable by default).
//   {"$type": "AnimationPlayer", "AnimationToPlay": "Animations/PopIn", "OverrideDelay": true, "Delay": 0.2}
#pragma once

#include "MorvalenTools/menus/animations/AnimationComponent.h"
#include "MorvalenTools/menus/animations/AnimationSettings.h"
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"

namespace MorvalenTools::Menus::Animations {

class AnimationPlayer final : public AnimationComponent {
public:
    tf::AssetRef<AnimationSettings> AnimationToPlay;
    bool OverrideDelay = false;
    float Delay = 0;
    tf::Event<> _endCallBack;

    template <class V> void Fields(V& v) {
        v("AnimationToPlay", AnimationToPlay); v("OverrideDelay", OverrideDelay); v("Delay", Delay);
        v("PlayOnEnable", playOnEnable);
    }
    TF_VISIT_FIELDS

    tf::Event<>& OnEndCallBack() { return _endCallBack; }
    void Play() override;
    void Play(tf::AssetRef<AnimationSettings> newAnimation);
    void Stop() override;

private:
    tf::RectTransform* Rt();
    tf::Ref<tf::RectTransform> _rt;
};

}  // namespace MorvalenTools::Menus::Animations
