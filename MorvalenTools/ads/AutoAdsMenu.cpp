/*
 * Creates the count-down menu through the menu manager, then ticks once the show has ended and
 * hides the menu at zero.
 */
#include "MorvalenTools/ads/AutoAdsMenu.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace MorvalenTools::VeskManager {

TF_REGISTER_TYPE(AutoAdsMenu, "AutoAdsMenu", "MorvalenTools.VeskManager.AutoAdsMenu");

AutoAdsMenu* AutoAdsMenu::Instance() {
    auto* manager = Menus::MenuManager::Instance();
    if (!manager) return nullptr;
    const std::string id = Menus::MenuManager::GetMenuID<AutoAdsMenu>();
    // Registers the template only when the manager has neither the menu nor a prefab for this ID.
    if (!manager->Find(id) && !manager->GetMenuPrefab(id))
        manager->RegisterNewMenuPrefab(tf::AssetRef<tf::Prefab>(std::string(TEMPLATE)));
    return manager->GetMenu<AutoAdsMenu>();
}

void AutoAdsMenu::Init(int duration) {
    _count = duration;
    ShowCount();
}

void AutoAdsMenu::ShowCount() {
    if (_timerText) _timerText->SetText(std::to_string(_count));
}

void AutoAdsMenu::OnShowEnd() {
    if (_countDown) StopCoroutine(_countDown);
    _countDown = StartCoroutine(CountDown());
}

tf::Routine AutoAdsMenu::CountDown() {
    // A count of zero or less hides the menu without waiting.
    while (_count > 0) {
        co_await tf::Wait::RealSeconds(1);
        --_count;
        ShowCount();
    }
    // Cleared before Hide, so a later show does not try to stop this finished loop.
    _countDown = {};
    Hide();
}

}  // namespace MorvalenTools::VeskManager
