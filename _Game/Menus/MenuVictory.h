// MenuVictory: the screen that ends a won level, "Victory!" over one big "Next" button. The combat side
// shows it with the callback that reloads (Show(onHide)); the button only hides the menu, and the
// callback runs as the hide starts. The button works once per show: the first tap drops its listeners.
// The stars tell how well the level went (the health the hero has left); showing plays the victory
// jingle and throws gold bursts from behind the stars. Nothing is awarded or saved.
//   MenuVictory::Instance()->SetStars(MenuVictory::StarsFor(0.8f));   // 3 of 3
//   MenuVictory::Instance()->Show([] { StartReload(); });
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "_Game/Menus/GameMenu.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"

#include <vector>

namespace Menus {

class MenuVictory final : public GameMenu<MenuVictory> {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _button;
    // Left to right; the first `stars` shine, the others stay dark.
    std::vector<tf::Ref<tf::Image>> _stars;
    // Gold bursts played as the menu shows.
    std::vector<tf::Ref<tf::UiParticles>> _celebration;

    // 1 to 3 stars for the fraction of health left: 3 from two thirds, 2 from one third.
    static int StarsFor(float healthFraction);
    void SetStars(int stars);
    int Stars() const { return _earned; }

    template <class V> void Fields(V& v) {
        Menu::Fields(v);
        v("_button", _button);
        v("_stars", _stars);
        v("_celebration", _celebration);
    }
    TF_VISIT_FIELDS

protected:
    void OnShowStart() override;
    void OnShowEnd() override;

private:
    void End();
    void PaintStars();
    int _earned = 3;
};

}  // namespace Menus
