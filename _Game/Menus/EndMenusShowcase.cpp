/*
 * Keeps a scene of menus busy without a game behind it. Start shows the counter and the effects
 * menu, opens the victory menu and starts two endless coroutines, one for bursts and one for
 * coins. The victory and defeat menus hand over to each other through their Show callbacks, while
 * the coroutines run on their own timers, independent of which menu is up.
 */
#include "_Game/Menus/EndMenusShowcase.h"

#include "_Game/Menus/MenuCurrencyInfo.h"
#include "_Game/Menus/MenuDefeat.h"
#include "_Game/Menus/MenuVictory.h"
#include "_Game/Menus/UiFxMenu.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace Menus {

TF_REGISTER_TYPE(EndMenusShowcase, "EndMenusShowcase", "Menus.EndMenusShowcase");

using Game::Scripts::TilePuzzle::DragMode;

void EndMenusShowcase::Start() {
    if (auto* coins = MenuCurrencyInfo::Instance()) {
        coins->Show();
        coins->SetInstantly(coins_);
    }
    if (auto* fx = UiFxMenu::Instance()) fx->Show();
    ShowVictory();
    if (playEffects) {
        StartCoroutine(Bursts());
        StartCoroutine(Coins());
    }
}

void EndMenusShowcase::ShowVictory() {
    // The callback holds a Ref instead of a bare this, so it does nothing if the showcase is gone
    // by the time the menu calls it.
    if (auto* victory = MenuVictory::Instance())
        victory->Show([self = tf::Ref<EndMenusShowcase>(this)] {
            if (!self) return;
            ++self->rounds_;
            self->ShowDefeat();
        });
}

void EndMenusShowcase::ShowDefeat() {
    if (auto* defeat = MenuDefeat::Instance())
        defeat->Show([self = tf::Ref<EndMenusShowcase>(this)] {
            if (!self) return;
            ++self->rounds_;
            self->ShowVictory();
        });
}

tf::Vector3 EndMenusShowcase::HeroWorld() const {
    tf::Camera* cam = tf::Camera::main();
    // Asked again for each burst, so a moved camera is followed; without a camera the bursts go to
    // the world origin.
    return cam ? cam->ViewportToWorldPoint({hero.x, hero.y, heroDepth}) : tf::Vector3(0);
}

tf::Routine EndMenusShowcase::Bursts() {
    co_await tf::Wait::RealSeconds(firstDelay);
    // A puzzle picture on the upper half of the screen; its seams, and its edges for a whole picture.
    for (int n = 0;; ++n) {
        UiFxMenu* fx = UiFxMenu::Instance();
        if (!fx) co_return;
        const float w = static_cast<float>(tf::Screen::width()), h = static_cast<float>(tf::Screen::height());
        const float left = w * 0.2f, right = w * 0.8f, top = h * 0.92f, bottom = h * 0.62f;
        // The cycle is horizontal, vertical, horizontal, whole picture for n = 0, 1, 2, 3.
        if (n % 4 == 3) {
            fx->PlayPuzzleFinishFx(HeroWorld(), {w * 0.5f, top, 0}, {w * 0.5f, bottom, 0}, {left, (top + bottom) / 2, 0},
                                   {right, (top + bottom) / 2, 0});
        } else if (n % 2 == 0) {
            // The seam height steps through quarters of the picture: 0.25 for n = 0, 0.75 for n =
            // 2, 0.5 for n = 4. On a screen 1000 high, n = 0 gives 620 + 300 * 0.25 = 695.
            fx->PlayPlayerRewardFx(HeroWorld(), {w * 0.5f, bottom + (top - bottom) * (0.25f + 0.25f * float(n % 3)), 0},
                                   DragMode::Horizontal);
        } else {
            fx->PlayPlayerRewardFx(HeroWorld(), {left + (right - left) * (0.33f + 0.17f * float(n % 3)), (top + bottom) / 2, 0},
                                   DragMode::Vertical);
        }
        co_await tf::Wait::RealSeconds(burstEvery);
    }
}

tf::Routine EndMenusShowcase::Coins() {
    co_await tf::Wait::RealSeconds(firstDelay + 0.3f);
    // Since 7 and 10 share no factor, (n * 7) % 10 visits ten different spots before repeating: 0,
    // 7, 4, 1 and so on, with x between 0.2 and 0.8.
    for (int n = 0;; ++n) {
        MenuCurrencyInfo* coins = MenuCurrencyInfo::Instance();
        tf::Camera* cam = tf::Camera::main();
        if (!coins || !cam) co_return;
        // From spots across the lower play field, as if enemies dropped them.
        const float x = 0.2f + 0.6f * float((n * 7) % 10) / 9.f;
        // Adds 5, 10, 15 in turn, so the total runs 120, 125, 135, 150. Refresh takes the new
        // total, not the gain.
        coins_ += 5 + float(n % 3) * 5;
        coins->Refresh(coins_, cam->ViewportToWorldPoint({x, 0.18f + 0.1f * float(n % 2), heroDepth}));
        co_await tf::Wait::RealSeconds(coinEvery);
    }
}

}  // namespace Menus
