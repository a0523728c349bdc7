// MenuDefeat: the screen that ends a lost level, "Defeated" over one "Retry" button. Shown like
// MenuVictory with the reload callback (the same level comes back); the button hides it, once per
// show. Unlike the victory menu, showing it leaves the button's interactable state as it is.
//   MenuDefeat::Instance()->Show([] { StartReload(); });
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/Menus/GameMenu.h"

namespace Menus {

class MenuDefeat final : public GameMenu<MenuDefeat> {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _button;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_button", _button);
    }
    TF_VISIT_FIELDS

protected:
    void OnShowEnd() override;

private:
    void End();
};

}  // namespace Menus
