#include "_Game/Menus/MenuDefeat.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/core/InstanceSlot.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/reflect/TypeRegistry.h"

namespace Menus {

TF_REGISTER_TYPE(MenuDefeat, "MenuDefeat", "Menus.MenuDefeat");

namespace {
using Slot = MorvalenTools::Core::DesignPatterns::InstanceSlot<MenuDefeat>;
}

MenuDefeat* MenuDefeat::Instance() {
    if (MenuDefeat* menu = Slot::Get()) return menu;
    if (!MorvalenTools::Menus::MenuManager::Exists()) return nullptr;
    return MorvalenTools::Menus::MenuManager::Instance()->CreateManagedMenu<MenuDefeat>();
}

void MenuDefeat::Awake() { Slot::Set(this); }

void MenuDefeat::OnShowEnd() {
    Menu::OnShowEnd();
    if (_button) _button->Clicked.Add(this, &MenuDefeat::End);
}

void MenuDefeat::End() {
    if (_button) _button->Clicked.Clear();
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Invoke();
    Hide();
}

}  // namespace Menus
