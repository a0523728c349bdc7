#include "_Game/Menus/MenuStart.h"

#include "MorvalenTools/localization/StringsCheck.h"

#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/sound/GameSoundEvents.h"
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
    if (tf::Button* button = _button.get()) button->interactable = true;
    if (tf::Text* text = _levelText.get()) {
        const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
        text->SetKey("menu.start.level", {std::to_string((save ? save->level : 0) + 1)});
    }
}

void MenuStart::OnShowEnd() {
    Menu::OnShowEnd();
    if (tf::Button* button = _button.get()) button->onClick.Add(this, &MenuStart::End);
}

void MenuStart::End() {
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
    OnStart.TakeAll().Invoke();
    if (tf::Button* button = _button.get()) button->onClick.Clear();
    Hide();
}

}  // namespace Menus
