/*
 * Fades a CanvasGroup or a Graphic by writing its alpha. AddToInstance finds the component and
 * stores it with its starting alpha in the instance's initial state; UpdateCallback and
 * RestoreToInitialState read both back from there. AddToInstance has to run first: without its
 * entries the other two do nothing.
 */
#include "MorvalenTools/menus/animations/AnimationFadeModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationFadeModule, "AnimationFadeModule", "MorvalenTools.Menus.Animations.AnimationFadeModule");

namespace {
using Target = std::pair<tf::Ref<tf::CanvasGroup>, tf::Ref<tf::Graphic>>;

// Only one half of the pair is set; if its Ref reads null, nothing is written. A Graphic keeps its
// red, green and blue.
void SetAlpha(const Target& t, float alpha) {
    if (tf::CanvasGroup* g = t.first.get()) {
        g->alpha = alpha;
    } else if (tf::Graphic* graphic = t.second.get()) {
        tf::Color c = graphic->color();
        c.a = alpha;
        graphic->SetColor(c);
    }
}
}  // namespace

void AnimationFadeModule::AddToInstance(AnimationInstance& instance) {
    tf::GameObject* go = instance.Rt()->gameObject();
    Target target;
    float alpha = 0;
    if (_type == FadeTarget::CanvasGroup) {
        target.first = go->GetComponent<tf::CanvasGroup>();
        // With no such component nothing is stored, which turns the fade off for this instance.
        if (!target.first) return;
        alpha = target.first->alpha;
    } else {
        target.second = go->GetComponent<tf::Graphic>();
        if (!target.second) return;
        alpha = target.second->color().a;
    }
    // TryAddValue keeps an earlier entry, so adding again cannot replace the starting alpha with a
    // half-faded one.
    instance.InitialState().TryAddValue("fadeTarget", target);
    instance.InitialState().TryAddValue("initialAlpha", alpha);
}

void AnimationFadeModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    Target target;
    if (!instance.InitialState().TryGetValue("fadeTarget", target)) return;
    float initial = 0;
    const bool known = instance.InitialState().TryGetValue("initialAlpha", initial);
    const float from = _useInitialAlphaAsFrom && known ? initial : _from;
    const float to = _useInitialAlphaAsTo && known ? initial : _to;
    // With the default fields and a starting alpha of 0.8, ratio 0.5 gives 0.4, and an overshoot
    // of 1.2 is clamped to 1 and gives 0.8.
    SetAlpha(target, from + std::clamp(ratio, 0.f, 1.f) * (to - from));
}

void AnimationFadeModule::RestoreToInitialState(AnimationInstance& instance) {
    Target target;
    float initial = 0;
    if (instance.InitialState().TryGetValue("fadeTarget", target) && instance.InitialState().TryGetValue("initialAlpha", initial))
        SetAlpha(target, initial);
}

}  // namespace MorvalenTools::Menus::Animations
