// MenuDefeat: the screen that ends a lost level, "Defeated" over one "Retry" button. Shown like
// MenuVictory with the reload callback (the same level comes back); the button hides it, once per
// show (EndLevelMenu). Unlike the victory menu, showing it leaves the button's interactable state as it is.
// Its hint says briefly why the hero fell (how many enemies were still standing) and what helps.
//   MenuDefeat::Instance()->SetEnemiesLeft(2);
//   MenuDefeat::Instance()->Show([] { StartReload(); });
#pragma once

#include "_Game/Menus/EndLevelMenu.h"
#include "engine/ui/Text.h"

#include <string>

namespace Menus {

class MenuDefeat final : public EndLevelMenu<MenuDefeat> {
public:
    tf::Ref<tf::Text> _reasonText;

    // The reason shown for `enemiesLeft` enemies standing when the hero fell.
    static std::string Reason(int enemiesLeft);
    void SetEnemiesLeft(int enemiesLeft);

    template <class V> void Fields(V& v) {
        EndLevelMenu::Fields(v);
        v("_reasonText", _reasonText);
    }
    TF_VISIT_FIELDS
};

}  // namespace Menus
