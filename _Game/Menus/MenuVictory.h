// MenuVictory: the screen that ends a won level, "Victory!" over one big "Next" button. The combat side
// shows it with the callback that reloads; its button hides it once per show (EndLevelMenu).
// The stars tell how well the level went (the health the hero has left); showing plays the victory
// jingle and throws gold bursts from behind the stars. Nothing is awarded or saved.
//   MenuVictory::Instance()->SetStars(MenuVictory::StarsFor(0.8f));   // 3 of 3
//   MenuVictory::Instance()->Show([] { StartReload(); });
#pragma once

#include "_Game/Menus/EndLevelMenu.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"

#include <vector>

namespace Menus {

class MenuVictory final : public EndLevelMenu<MenuVictory> {
public:
    // Left to right; the first `stars` shine, the others stay dark.
    std::vector<tf::Ref<tf::Image>> _stars;
    // Gold bursts played as the menu shows.
    std::vector<tf::Ref<tf::UiParticles>> _celebration;

    // 1 to 3 stars for the fraction of health left: 3 from two thirds, 2 from one third.
    static int StarsFor(float healthFraction);
    void SetStars(int stars);
    int Stars() const { return _earned; }

    template <class V> void Fields(V& v) {
        EndLevelMenu::Fields(v);
        v("_stars", _stars);
        v("_celebration", _celebration);
    }
    TF_VISIT_FIELDS

protected:
    void OnShowStart() override;

private:
    void PaintStars();
    int _earned = 3;
};

}  // namespace Menus
