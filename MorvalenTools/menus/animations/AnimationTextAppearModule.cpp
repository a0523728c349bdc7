#include "MorvalenTools/menus/animations/AnimationTextAppearModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/Text.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationTextAppearModule, "AnimationTextAppearModule",
                 "MorvalenTools.Menus.Animations.AnimationTextAppearModule");

void AnimationTextAppearModule::AddToInstance(AnimationInstance& instance) {
    tf::Text* text = instance.Rt()->gameObject()->GetComponent<tf::Text>();
    if (!text) return;
    instance.InitialState().TryAddValue("Text", tf::Ref<tf::Text>(text));
    instance.InitialState().TryAddValue("MaxCharacter", text->maxVisibleCharacters());
}

void AnimationTextAppearModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    tf::Ref<tf::Text> text;
    if (!instance.InitialState().TryGetValue("Text", text) || !text) return;
    // The laid-out count leaves out markup; before the first layout the raw length stands in.
    const int length = text->characterCount() > 0 ? text->characterCount() : static_cast<int>(text->text().size());
    const float r = _reversed ? 1 - ratio : ratio;
    text->SetMaxVisibleCharacters(static_cast<int>(std::ceil(r * static_cast<float>(length))));
}

void AnimationTextAppearModule::RestoreToInitialState(AnimationInstance& instance) {
    tf::Ref<tf::Text> text;
    int max = 0;
    if (instance.InitialState().TryGetValue("Text", text) && text && instance.InitialState().TryGetValue("MaxCharacter", max))
        text->SetMaxVisibleCharacters(max);
}

}  // namespace MorvalenTools::Menus::Animations
