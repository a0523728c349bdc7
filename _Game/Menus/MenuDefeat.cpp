#include "_Game/Menus/MenuDefeat.h"

#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuDefeat, "MenuDefeat", "Menus.MenuDefeat");

std::string MenuDefeat::Reason(int enemiesLeft) {
    const char* help = "Solve faster: every join is a blow!";
    if (enemiesLeft <= 0) return std::string("Your hero fell.\n") + help;
    if (enemiesLeft == 1) return std::string("One enemy was left standing.\n") + help;
    return std::to_string(enemiesLeft) + " enemies were too many.\n" + help;
}

void MenuDefeat::SetEnemiesLeft(int enemiesLeft) {
    if (tf::Text* t = _reasonText.get()) t->SetText(Reason(enemiesLeft));
}

}  // namespace Menus
