// MenuOptions: the options panel, three on/off toggles (sound, music, vibration) and a close button.
// Each toggle shows the option as the game options hold it whenever the panel shows, and a tap changes
// the option through GameOptionsService (applied at once, kept in the user save, so it survives a
// restart). Opened by the OptionsButton gear.
//   MenuOptions::Instance()->Show();
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "MorvalenTools/menus/buttons/MenuToggleButton.h"
#include "_Game/Menus/GameMenu.h"

namespace Menus {

class MenuOptions final : public GameMenu<MenuOptions> {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuToggleButton> _soundToggle;
    tf::Ref<MorvalenTools::Menus::Buttons::MenuToggleButton> _musicToggle;
    tf::Ref<MorvalenTools::Menus::Buttons::MenuToggleButton> _vibrationToggle;
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _closeButton;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_soundToggle", _soundToggle); v("_musicToggle", _musicToggle); v("_vibrationToggle", _vibrationToggle);
        v("_closeButton", _closeButton);
    }
    TF_VISIT_FIELDS

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnShowStart() override;

private:
    void OnSound(bool on);
    void OnMusic(bool on);
    void OnVibration(bool on);
    void OnClose();
};

}  // namespace Menus
