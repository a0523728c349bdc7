// MenuVictory: the screen that ends a won level, "Victory!" over one big "Next" button. The combat side
// shows it with the callback that reloads (Show(onHide)); the button only hides the menu, and the
// callback runs as the hide starts. The button works once per show: the first tap drops its listeners.
//   MenuVictory::Instance()->Show([] { StartReload(); });
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"
#include "MorvalenTools/menus/buttons/MenuButton.h"

namespace Menus {

class MenuVictory final : public MorvalenTools::Menus::Menu {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _button;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_button", _button);
    }
    TF_VISIT_FIELDS

    // The menu, created from its template by the menu manager on first use; null without a manager.
    static MenuVictory* Instance();

    void Awake() override;

protected:
    void OnShowStart() override;
    void OnShowEnd() override;

private:
    void End();
};

}  // namespace Menus
