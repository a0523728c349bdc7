// MenuFTUE: the first level's tutorial overlay with its two hints. Shown with no hint when the first
// level has loaded; NextFtue() shows hint 1, then swaps it for hint 2, then does nothing. Every show
// starts from no hint and every hide ends with none, so nothing of a tutorial outlives its level (a
// defeat, a reload or a victory).
#pragma once

#include "_Game/Menus/GameMenu.h"
#include "engine/object/GameObject.h"

namespace Menus {

class MenuFTUE final : public GameMenu<MenuFTUE> {
public:
    tf::Ref<tf::GameObject> Ftue1;
    tf::Ref<tf::GameObject> Ftue2;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("Ftue1", Ftue1); v("Ftue2", Ftue2);
    }
    TF_VISIT_FIELDS

    void NextFtue();
    int CurrentFtue() const { return _currentFtue; }

protected:
    void OnShowStart() override;
    void OnHideEnd() override;

private:
    void ClearHints();
    int _currentFtue = 0;
};

}  // namespace Menus
