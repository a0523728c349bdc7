// AnimationFadeModule: a module of an AnimationSettings asset that fades the element's canvas group or graphic between two alphas (clamped).
#pragma once

#include "MorvalenTools/menus/animations/AnimationModule.h"

namespace MorvalenTools::Menus::Animations {

class AnimationFadeModule final : public AnimationModule {
public:
    enum class FadeTarget { CanvasGroup = 0, Graphic = 1 };
    FadeTarget _type = FadeTarget::CanvasGroup;
    bool _useInitialAlphaAsFrom = false;
    float _from = 0;
    bool _useInitialAlphaAsTo = true;
    float _to = 0;

    template <class V> void Fields(V& v) { v("_type", _type); v("_useInitialAlphaAsFrom", _useInitialAlphaAsFrom); v("_from", _from); v("_useInitialAlphaAsTo", _useInitialAlphaAsTo); v("_to", _to); }
    TF_VISIT_FIELDS

    void AddToInstance(AnimationInstance& instance) override;
    void RestoreToInitialState(AnimationInstance& instance) override;
    void UpdateCallback(AnimationInstance& instance, float ratio) override;
};

}  // namespace MorvalenTools::Menus::Animations
