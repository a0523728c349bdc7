#include "_Game/Menus/MenuVictory.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/core/InstanceSlot.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuVictory, "MenuVictory", "Menus.MenuVictory");

namespace {
using Slot = MorvalenTools::Core::DesignPatterns::InstanceSlot<MenuVictory>;
}

MenuVictory* MenuVictory::Instance() {
    if (MenuVictory* menu = Slot::Get()) return menu;
    if (!MorvalenTools::Menus::MenuManager::Exists()) return nullptr;
    return MorvalenTools::Menus::MenuManager::Instance()->CreateManagedMenu<MenuVictory>();
}

void MenuVictory::Awake() { Slot::Set(this); }

void MenuVictory::OnShowStart() {
    Menu::OnShowStart();
    if (_button) _button->SetInteractable(true);
}

void MenuVictory::OnShowEnd() {
    Menu::OnShowEnd();
    if (_button) _button->Clicked.Add(this, &MenuVictory::End);
}

void MenuVictory::End() {
    if (_button) _button->Clicked.Clear();
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
    Hide();
}

}  // namespace Menus
