/*
 * Subscribes the reload button when the show has ended and removes it as the hide starts, so a tap
 * during either transition does not reach OnReload, which starts the reload sequence.
 */
#include "_Game/Menus/TestMenu.h"

#include "engine/reflect/TypeRegistry.h"
#include "framework/HandlerSequenceProvider.h"

namespace Menus {

TF_REGISTER_TYPE(TestMenu, "TestMenu", "Menus.TestMenu");

void TestMenu::OnShowEnd() {
    Menu::OnShowEnd();
    if (auto* button = _reloadButton.get()) button->Clicked.Add(this, &TestMenu::OnReload);
}

void TestMenu::OnHideStart() {
    Menu::OnHideStart();
    if (auto* button = _reloadButton.get()) button->Clicked.Remove(this, &TestMenu::OnReload);
}

void TestMenu::OnReload() {
    MorvalenFramework::HandlerSequenceProvider::GetReloadLevelSequence()->Start();
    Hide();
}

}  // namespace Menus
