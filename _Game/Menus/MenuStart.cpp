#include "_Game/Menus/MenuStart.h"
#include "engine/core/Math.h"

#include "MorvalenTools/localization/StringsCheck.h"

#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/app/FrameGovernor.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/AppStarter.h"

#include <string>

namespace Menus {

namespace {
[[maybe_unused]] const bool kKeys = MorvalenTools::Localization::DeclareKeys({"menu.start.level"});
}  // namespace

TF_REGISTER_TYPE(MenuStart, "MenuStart", "Menus.MenuStart");

void MenuStart::OnShowStart() {
    Menu::OnShowStart();
    // Drawn from this frame on: the start-up measure ends here.
    MorvalenFramework::AppStarter::ReportStartMenuShown();
    // The tap is taken from the first frame the menu is drawn, while it fades in: the level's sequence
    // goes on at that touch, so a click dropped here would leave the menu over a running level.
    if (tf::Button* button = _button.get()) {
        button->interactable = true;
        button->onClick.Clear();
        button->onClick.Add(this, &MenuStart::End);
    }
    if (tf::Text* text = _levelText.get()) {
        const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
        text->SetKey("menu.start.level", {std::to_string(tf::SaturatingAdd(save ? save->level : 0, 1))});
    }
}

// Shown: only idle loops move behind it until the tap.
void MenuStart::OnShowEnd() {
    Menu::OnShowEnd();
    if (State() == States::Shown) tf::FrameGovernor::Rest(this);  // not when tapped during its fade-in
}

void MenuStart::OnHideStart() {
    Menu::OnHideStart();
    tf::FrameGovernor::Wake(this);
}

void MenuStart::OnDisable() {
    Menu::OnDisable();
    tf::FrameGovernor::Wake(this);
}

void MenuStart::End() {
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
    OnStart.TakeAll().Invoke();
    // Drops all the button's click listeners, not just End; the next OnShowEnd adds End again.
    if (tf::Button* button = _button.get()) button->onClick.Clear();
    Hide();
}

}  // namespace Menus
