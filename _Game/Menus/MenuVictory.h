// MenuVictory: the screen that ends a won level, "Victory!" over one big "Next" button. The combat side
// shows it with the callback that reloads (Show(onHide)); the button only hides the menu, and the
// callback runs as the hide starts. The button works once per show: the first tap drops its listeners.
//   MenuVictory::Instance()->Show([] { StartReload(); });
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/Menus/GameMenu.h"

namespace Menus {

class MenuVictory final : public GameMenu<MenuVictory> {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _button;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_button", _button);
    }
    TF_VISIT_FIELDS

protected:
    void OnShowStart() override;
    void OnShowEnd() override;

private:
    void End();
};

}  // namespace Menus
