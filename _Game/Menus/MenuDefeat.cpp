/*
 * Builds the defeat hint from localized strings: one line chosen by the enemy count, then a line
 * of help.
 */
#include "_Game/Menus/MenuDefeat.h"

#include "MorvalenTools/localization/Strings.h"
#include "MorvalenTools/localization/StringsCheck.h"
#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuDefeat, "MenuDefeat", "Menus.MenuDefeat");

namespace {
// Runs during static initialisation and names the four keys Reason uses; a key added there belongs
// here too.
[[maybe_unused]] const bool kKeys = MorvalenTools::Localization::DeclareKeys(
    {"menu.defeat.fell", "menu.defeat.oneLeft", "menu.defeat.manyLeft", "menu.defeat.help"});
}

std::string MenuDefeat::Reason(int enemiesLeft) {
    using MorvalenTools::Localization::Strings;
    // Zero or less takes the first text, 1 has its own wording, and 3 is formatted into manyLeft.
    const std::string why = enemiesLeft <= 0   ? Strings::Get("menu.defeat.fell")
                            : enemiesLeft == 1 ? Strings::Get("menu.defeat.oneLeft")
                                               : Strings::Format("menu.defeat.manyLeft", enemiesLeft);
    return why + "\n" + Strings::Get("menu.defeat.help");
}

void MenuDefeat::SetEnemiesLeft(int enemiesLeft) {
    if (tf::Text* t = _reasonText.get()) t->SetText(Reason(enemiesLeft));
}

}  // namespace Menus
