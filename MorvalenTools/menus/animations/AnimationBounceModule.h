// AnimationBounceModule: a module of an AnimationSettings asset that swells or squashes the element's scale by `amount` (a curve that rises and falls bounces).
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"

namespace MorvalenTools::Menus::Animations {

class AnimationBounceModule final : public AnimationModule {
public:
    enum class Direction { Uniform = 0, Horizontal = 1, Vertical = 2, SquashHorizontal = 3, SquashVertical = 4 };
    float amount = 0.1f;
    Direction direction = Direction::Uniform;

    template <class V> void Fields(V& v) { v("amount", amount); v("direction", direction); }
    TF_VISIT_FIELDS

    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
