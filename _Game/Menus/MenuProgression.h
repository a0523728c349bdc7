// MenuProgression: the run's progression bar with the level number, at the top of the screen.
//   MenuProgression::Instance()->SetLevel(save->level + 1);   ...->UpdateProgression(0.5f);  // 0.3 s real time, OutCubic
#pragma once

#include "_Game/Menus/GameMenu.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Menus {

class MenuProgression final : public GameMenu<MenuProgression> {
public:
    static constexpr float PROGRESSION_DURATION = 0.3f;

    tf::Ref<tf::Slider> progressionSlider;
    tf::Ref<tf::Text> levelText;

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("progressionSlider", progressionSlider); v("levelText", levelText);
    }
    TF_VISIT_FIELDS

    // "Level {level}".
    void SetLevel(int level);
    // Tweens the bar to `progression` (0..1), replacing a tween still running.
    void UpdateProgression(float progression);
};

}  // namespace Menus
