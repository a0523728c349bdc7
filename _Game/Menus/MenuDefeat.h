// MenuDefeat: the screen that ends a lost level, "Defeated" over one "Retry" button. Shown like
// MenuVictory with the reload callback (the same level comes back); the button hides it, once per
// show (EndLevelMenu). Unlike the victory menu, showing it leaves the button's interactable state as it is.
//   MenuDefeat::Instance()->Show([] { StartReload(); });
#pragma once

#include "_Game/Menus/EndLevelMenu.h"

namespace Menus {

class MenuDefeat final : public EndLevelMenu<MenuDefeat> {
public:
    template <class V> void Fields(V& v) { EndLevelMenu::Fields(v); }
    TF_VISIT_FIELDS
};

}  // namespace Menus
