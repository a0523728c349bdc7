/*
 * Shows the level number and moves the progress bar; each call does nothing when its widget
 * reference is empty, and the bar starts from wherever it stands when an update arrives.
 */
#include "_Game/Menus/MenuProgression.h"

#include "MorvalenTools/localization/StringsCheck.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tweens.h"

#include <string>

namespace Menus {

namespace {
[[maybe_unused]] const bool kKeys = MorvalenTools::Localization::DeclareKeys({"menu.start.level"});
}  // namespace

TF_REGISTER_TYPE(MenuProgression, "MenuProgression", "Menus.MenuProgression");

void MenuProgression::SetLevel(int level) {
    if (tf::Text* text = levelText.get()) text->SetKey("menu.start.level", {std::to_string(level)});
}

void MenuProgression::UpdateProgression(float progression) {
    tf::Slider* slider = progressionSlider.get();
    if (!slider) return;
    // Two tweens would write the same value in turn; SetTarget below ties the new one to the
    // slider so this call finds it next time.
    tf::Tweens::Kill(slider);
    tf::Ref<tf::Slider> target(slider);
    tf::Tweens::To([target] { return target ? target->value() : 0.f; },
                   [target](float v) { if (target) target->SetValue(v); }, progression, PROGRESSION_DURATION)
        ->SetEase(tf::Ease::OutCubic)
        ->SetUpdate(true)  // real time, as every menu: the bar keeps moving through a slowed fight
        ->SetTarget(slider);
}

}  // namespace Menus
