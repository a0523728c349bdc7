// AnimationTextAppearModule: a module of an AnimationSettings asset that reveals (or, reversed, hides) the element's text character by character.
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"

namespace MorvalenTools::Menus::Animations {

class AnimationTextAppearModule final : public AnimationModule {
public:
    bool _reversed = false;

    template <class V> void Fields(V& v) { v("_reversed", _reversed); }
    TF_VISIT_FIELDS

    void AddToInstance(AnimationInstance& instance) override;
    void RestoreToInitialState(AnimationInstance& instance) override;
    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
