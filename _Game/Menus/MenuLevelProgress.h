// MenuLevelProgress: a level-progress gauge with the level number; no flow of the game shows it.
//   menu->Setup(3);  menu->Refresh(0.4f);   // the fill follows over REFRESH_TIME (real time)
#pragma once

#include "_Game/Menus/GameMenu.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Menus {

class MenuLevelProgress final : public GameMenu<MenuLevelProgress> {
public:
    static constexpr float REFRESH_TIME = 0.15f;

    tf::Ref<tf::Text> _levelInfoText;
    tf::Ref<tf::Image> _fillMask;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_levelInfoText", _levelInfoText); v("_fillMask", _fillMask);
    }
    TF_VISIT_FIELDS

    void Setup(int level);
    void Refresh(float value);
    float CurrentValue() const { return _currentValue; }

private:
    tf::Routine RefreshRoutine(float value);
    void SetValue(float value);

    float _currentValue = 0;
    tf::RoutineHandle _refresh;
};

}  // namespace Menus
