// AnimationScaleModule: a module of an AnimationSettings asset that scales the element between two local scales (not clamped: curves may overshoot).
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Animations {

class AnimationScaleModule final : public AnimationModule {
public:
    bool _useInitialScaleAsFrom = false;
    tf::Vector3 _fromScale = {1, 1, 1};
    bool _useInitialScaleAsTo = true;
    tf::Vector3 _toScale = {0, 0, 0};

    template <class V> void Fields(V& v) { v("_useInitialScaleAsFrom", _useInitialScaleAsFrom); v("_fromScale", _fromScale); v("_useInitialScaleAsTo", _useInitialScaleAsTo); v("_toScale", _toScale); }
    TF_VISIT_FIELDS

    void RestoreToInitialState(AnimationInstance& instance) override;
    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
