// TestMenu: a debug screen with one button that reloads the level ("ReloadMain"); no flow shows it.
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/Menus/GameMenu.h"

namespace Menus {

class TestMenu final : public GameMenu<TestMenu> {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _reloadButton;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_reloadButton", _reloadButton);
    }
    TF_VISIT_FIELDS

protected:
    void OnShowEnd() override;
    void OnHideStart() override;

private:
    void OnReload();
};

}  // namespace Menus
