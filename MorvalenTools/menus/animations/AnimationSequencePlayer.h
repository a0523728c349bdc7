// AnimationSequencePlayer: plays several AnimationSettings one after the other on its own rectangle.
//   {"$type": "AnimationSequencePlayer", "AnimationsToPlay": ["Animations/PopIn", "Animations/CounterBump"]}
#pragma once

#include "MorvalenTools/menus/animations/AnimationComponent.h"
#include "MorvalenTools/menus/animations/AnimationSequence.h"
#include "MorvalenTools/menus/animations/AnimationSettings.h"
#include "engine/core/Event.h"

namespace MorvalenTools::Menus::Animations {

class AnimationSequencePlayer final : public AnimationComponent {
public:
    // Played in list order; empty entries are skipped, and with no usable entry Play does nothing.
    std::vector<tf::AssetRef<AnimationSettings>> AnimationsToPlay;
    // Raised after the last step. It is not among the visited fields, so listeners are added from
    // code.
    tf::Event<> _endCallBack;

    template <class V> void Fields(V& v) { v("AnimationsToPlay", AnimationsToPlay); v("PlayOnEnable", playOnEnable); }
    TF_VISIT_FIELDS

    tf::Event<>& OnEndCallBack() { return _endCallBack; }
    void Play() override;
    void Play(std::vector<tf::AssetRef<AnimationSettings>> newAnimations);
    void Stop() override;

private:
    // Looked up on the first Play and reused afterwards.
    tf::Ref<tf::RectTransform> _rt;
    // The latest sequence, kept even once finished, until the next Play replaces it.
    std::shared_ptr<AnimationSequence> _sequence;
};

}  // namespace MorvalenTools::Menus::Animations
