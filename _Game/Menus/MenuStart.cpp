#include "_Game/Menus/MenuStart.h"

#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/app/FrameGovernor.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/AppStarter.h"

#include <fmt/format.h>

namespace Menus {

TF_REGISTER_TYPE(MenuStart, "MenuStart", "Menus.MenuStart");

void MenuStart::OnShowStart() {
    Menu::OnShowStart();
    // Drawn from this frame on: the start-up measure ends here.
    MorvalenFramework::AppStarter::ReportStartMenuShown();
    if (tf::Button* button = _button.get()) button->interactable = true;
    if (tf::Text* text = _levelText.get()) {
        const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
        text->SetText(fmt::format("Level {}", (save ? save->level : 0) + 1));
    }
}

void MenuStart::OnShowEnd() {
    Menu::OnShowEnd();
    if (tf::Button* button = _button.get()) button->onClick.Add(this, &MenuStart::End);
    tf::FrameGovernor::Rest(this);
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
    if (tf::Button* button = _button.get()) button->onClick.Clear();
    Hide();
}

}  // namespace Menus
