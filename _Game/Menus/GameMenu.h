// GameMenu<T>: the access pattern of the game's menus. T::Instance() is the menu itself once created;
// read while empty and with a menu manager present, it creates the menu from its template
// (MenuManager::CreateManagedMenu<T>). Empty when neither exists.
//   class MenuStart final : public GameMenu<MenuStart> { ... };   MenuStart::Instance()->Show();
// A subclass that overrides Awake calls GameMenu<T>::Awake() first.
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"
#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/core/InstanceSlot.h"

namespace Menus {

template <class T>
class GameMenu : public MorvalenTools::Menus::Menu {
public:
    static T* Instance() {
        if (!Slot::Get() && MorvalenTools::Menus::MenuManager::Exists())
            if (T* created = MorvalenTools::Menus::MenuManager::Instance()->template CreateManagedMenu<T>()) Slot::Set(created);
        return Slot::Get();
    }
    // The menu if it was created, without creating it.
    static T* Existing() { return Slot::Get(); }

    void Awake() override { Slot::Set(static_cast<T*>(this)); }

private:
    using Slot = MorvalenTools::Core::DesignPatterns::InstanceSlot<T>;
};

}  // namespace Menus
