// AnimationColorModule: a module of an AnimationSettings asset that tints the element's graphic along a gradient or between two colours (clamped).
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Animations {

class AnimationColorModule final : public AnimationModule {
public:
    enum class ColorMode { Linear = 0, Gradient = 1 };
    ColorMode _mode = ColorMode::Linear;
    tf::Gradient _gradient;
    bool _useInitialColorAsFrom = false;
    tf::Color _from = {0, 0, 0, 1};
    bool _useInitialColorAsTo = true;
    tf::Color _to = {1, 1, 1, 1};

    template <class V> void Fields(V& v) { v("_mode", _mode); v("_gradient", _gradient); v("_useInitialColorAsFrom", _useInitialColorAsFrom); v("_from", _from); v("_useInitialColorAsTo", _useInitialColorAsTo); v("_to", _to); }
    TF_VISIT_FIELDS

    void AddToInstance(AnimationInstance& instance) override;
    void RestoreToInitialState(AnimationInstance& instance) override;
    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
