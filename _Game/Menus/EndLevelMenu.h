// EndLevelMenu<T>: what the victory and defeat menus share. Shown with the callback that reloads
// (Show(onHide)); its one button only hides the menu, and the callback runs as the hide starts. The
// button works once per show: the first tap drops its listeners, with the button's click sound.
//   class MenuDefeat final : public EndLevelMenu<MenuDefeat> { ... };
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/Menus/GameMenu.h"
#include "_Game/sound/GameSoundEvents.h"

namespace Menus {

template <class T>
class EndLevelMenu : public GameMenu<T> {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _button;

    template <class V> void Fields(V& v) {
        MorvalenTools::Menus::Menu::Fields(v);
        v("_button", _button);
    }

protected:
    void OnShowEnd() override {
        MorvalenTools::Menus::Menu::OnShowEnd();
        if (!_button) return;
        _button->Clicked.Remove(this, &EndLevelMenu::End);  // left by a show that was hidden without a tap
        _button->Clicked.Add(this, &EndLevelMenu::End);
    }

private:
    void End() {
        if (_button) _button->Clicked.Clear();
        Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
        this->Hide();
    }
};

}  // namespace Menus
