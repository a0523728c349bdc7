// MenuOptions: the options panel: on/off toggles for sound, music and vibration, the language (a tap on
// its button moves to the next language, every text follows at once), the comfort toggles (reduced
// motion, high-contrast seams, larger text) and a close button. Each control shows the option as the
// game options hold it whenever the panel shows, and a tap changes it through GameOptionsService
// (applied at once, kept in the user save, so it survives a restart). Opened by the OptionsButton gear.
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
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _languageButton;
    tf::Ref<MorvalenTools::Menus::Buttons::MenuToggleButton> _reducedMotionToggle;
    tf::Ref<MorvalenTools::Menus::Buttons::MenuToggleButton> _highContrastToggle;
    tf::Ref<MorvalenTools::Menus::Buttons::MenuToggleButton> _largerTextToggle;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_soundToggle", _soundToggle); v("_musicToggle", _musicToggle); v("_vibrationToggle", _vibrationToggle);
        v("_closeButton", _closeButton); v("_languageButton", _languageButton);
        v("_reducedMotionToggle", _reducedMotionToggle); v("_highContrastToggle", _highContrastToggle);
        v("_largerTextToggle", _largerTextToggle);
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
    void OnLanguage();
    void OnReducedMotion(bool on);
    void OnHighContrast(bool on);
    void OnLargerText(bool on);
};

}  // namespace Menus
