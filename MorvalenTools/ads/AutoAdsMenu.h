// AutoAdsMenu: the count-down shown before an automatic ad, a managed menu made from its template
// (Prefabs/Ads/AutoAdsMenu) on first access. Init(duration) sets the count; once the menu has shown it
// counts down one per real second and hides itself at zero.
//   AutoAdsMenu::Instance()->Init(3);  AutoAdsMenu::Instance()->Show();
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace MorvalenTools::VeskManager {

class AutoAdsMenu final : public Menus::Menu {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Ads/AutoAdsMenu";

    tf::Ref<tf::Text> _timerText;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_timerText", _timerText);
    }
    TF_VISIT_FIELDS

    // The menu, made through the menu manager the first time (null without a manager).
    static AutoAdsMenu* Instance();

    void Init(int duration);
    int Count() const { return _count; }

protected:
    void OnShowEnd() override;

private:
    tf::Routine CountDown();
    void ShowCount();

    int _count = 0;
    tf::RoutineHandle _countDown{};
};

}  // namespace MorvalenTools::VeskManager
