// AnimationSpinModule: a module of an AnimationSettings asset that turns the element about an axis between two angles in degrees.
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Animations {

class AnimationSpinModule final : public AnimationModule {
public:
    enum class RotationAxis { X = 0, Y = 1, Z = 2, Custom = 3 };
    bool _useInitialSpinAsFrom = false;
    float _from = 0;
    bool _useInitialSpinAsTo = false;
    float _to = 5;
    RotationAxis _axis = RotationAxis::Z;
    tf::Vector3 _customAxis = {0, 0, 1};

    template <class V> void Fields(V& v) { v("_useInitialSpinAsFrom", _useInitialSpinAsFrom); v("_from", _from); v("_useInitialSpinAsTo", _useInitialSpinAsTo); v("_to", _to); v("_axis", _axis); v("_customAxis", _customAxis); }
    TF_VISIT_FIELDS

    void RestoreToInitialState(AnimationInstance& instance) override;
    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
