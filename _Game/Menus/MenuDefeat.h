// MenuDefeat: the screen that ends a lost level, "Defeated" over one "Retry" button. Shown like
// MenuVictory with the reload callback (the same level comes back); the button hides it, once per
// show. Unlike the victory menu, showing it leaves the button's interactable state as it is.
//   MenuDefeat::Instance()->Show([] { StartReload(); });
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"
#include "MorvalenTools/menus/buttons/MenuButton.h"

namespace Menus {

class MenuDefeat final : public MorvalenTools::Menus::Menu {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _button;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_button", _button);
    }
    TF_VISIT_FIELDS

    // The menu, created from its template by the menu manager on first use; null without a manager.
    static MenuDefeat* Instance();

    void Awake() override;

protected:
    void OnShowEnd() override;

private:
    void End();
};

}  // namespace Menus
