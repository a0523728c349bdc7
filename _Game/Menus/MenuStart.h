// MenuStart: the start screen that waits for the player's tap. The whole screen is its button; the
// first click, from the moment it starts showing, raises OnStart once (its subscribers are then dropped) and hides the menu. The level
// number is shown when the menu starts showing. Once shown, while it waits for the tap, the window
// rests at 30 frames a second (FrameGovernor): only idle loops move behind it.
//   MenuStart::Instance()->OnStart.Add([this] { StartRun(); });   MenuStart::Instance()->Show();
#pragma once

#include "_Game/Menus/GameMenu.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Menus {

class MenuStart final : public GameMenu<MenuStart> {
public:
    tf::Ref<tf::Button> _button;
    // Shows "Level N" for the saved level; may be empty.
    tf::Ref<tf::Text> _levelText;

    tf::Event<> OnStart;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_button", _button); v("_levelText", _levelText);
    }
    TF_VISIT_FIELDS

protected:
    void OnShowStart() override;
    void OnShowEnd() override;
    void OnHideStart() override;
    void OnDisable() override;

private:
    void End();
};

}  // namespace Menus
