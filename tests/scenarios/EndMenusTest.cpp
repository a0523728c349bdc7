// The victory, defeat and currency menus through the frame loop, made from their real templates: the
// button that works once per show, the counter's floor, restart and bounce, and the coins that a hidden
// menu takes with it.
#include "_Game/Menus/CurrencyObject.h"
#include "_Game/Menus/MenuCurrencyInfo.h"
#include "_Game/Menus/MenuDefeat.h"
#include "_Game/Menus/MenuVictory.h"
#include "_Game/sound/GameSoundEvents.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "tests/scenarios/EndMenusRig.h"

#include <gtest/gtest.h>

namespace {

using namespace end_menus_test;
using Menus::CurrencyObject;
using Menus::MenuCurrencyInfo;
using MorvalenTools::Menus::Menu;
using States = Menu::States;

// Takes the end-of-level menus through show, tap and hide, and the coin counter through counting
// and coin flights. Each test that needs a menu builds its own rig first, since the menus come
// from the templates given to its manager. Tests then run frames until a menu reaches a state, or
// for a set count when the moment inside an animation matters. This template holds the button test
// shared by victory and defeat: a tap on a shown menu starts the hide and calls the callback given
// to Show, once per show. The flag tells whether Show itself turns the button on, which is why the
// button is switched off first and on again after the check.
template <class M> void ButtonWorksOncePerShow(bool showMakesInteractable) {
    EndMenusRig rig;
    rig.Build();
    tf::LogCapture log;
    M* menu = M::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(M::Instance(), menu) << "one menu, made once";
    menu->_button->SetInteractable(false);
    int hides = 0;
    States stateAtCallback = States::NotInit;
    menu->Show([&] {
        ++hides;
        stateAtCallback = menu->State();
    });
    EXPECT_EQ(menu->_button->IsInteractable(), showMakesInteractable);
    menu->_button->SetInteractable(true);
    ASSERT_TRUE(rig.runner.RunUntil([&] { return menu->State() == States::Shown; }, 120));

    tf::GameObject* button = menu->_button->gameObject();
    rig.Tap(button);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(stateAtCallback, States::Hide) << "the reload starts as the menu starts hiding";
    rig.Tap(button);  // a second tap while it hides
    ASSERT_TRUE(rig.runner.RunUntil([&] { return menu->State() == States::Hidden; }, 120));
    EXPECT_EQ(hides, 1);

    // The next show works again, once.
    menu->Show([&] { ++hides; });
    ASSERT_TRUE(rig.runner.RunUntil([&] { return menu->State() == States::Shown; }, 120));
    rig.Tap(button);
    rig.Tap(button);
    EXPECT_EQ(hides, 2);

    // Hidden at once by the flow while shown, then shown again: still one hide and one click per tap.
    menu->Show([&] { ++hides; });
    ASSERT_TRUE(rig.runner.RunUntil([&] { return menu->State() == States::Shown; }, 120));
    menu->HideImmediately(nullptr);
    EXPECT_EQ(hides, 3);
    menu->Show([&] { ++hides; });
    ASSERT_TRUE(rig.runner.RunUntil([&] { return menu->State() == States::Shown; }, 120));
    int clicks = 0;
    auto token = Game::Scripts::Sound::GameSoundEvents::ButtonClick().Add([&] { ++clicks; });
    rig.Tap(button);
    Game::Scripts::Sound::GameSoundEvents::ButtonClick().Remove(token);
    EXPECT_EQ(hides, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

TEST(EndMenus, TheVictoryButtonWorksOncePerShowAndShowingMakesItInteractable) {
    ButtonWorksOncePerShow<Menus::MenuVictory>(true);
}

TEST(EndMenus, TheDefeatButtonWorksOncePerShowAndShowingLeavesItAsItWas) {
    ButtonWorksOncePerShow<Menus::MenuDefeat>(false);
}

TEST(EndMenus, ATapBeforeTheMenuIsFullyShownDoesNothing) {
    EndMenusRig rig;
    rig.Build();
    auto* victory = Menus::MenuVictory::Instance();
    int hides = 0;
    victory->Show([&] { ++hides; });
    // Two frames leave the menu in the middle of its show. The assertion on the state keeps the
    // test honest: if the animation became shorter, the tap would meet a button that already
    // listens.
    rig.runner.RunFrames(2);
    ASSERT_EQ(victory->State(), States::Show);
    rig.Tap(victory->_button->gameObject());
    EXPECT_EQ(hides, 0) << "the button listens from the end of the show";
    EXPECT_NE(victory->State(), States::Hide);
}

TEST(EndMenus, TheVictoryCelebratesWithStarsForTheHealthLeftBurstsAndTheJingle) {
    struct Case { float health; int stars; };
    // The values sit on both sides of each step: three stars become two between 0.67 and 0.5, and
    // two become one between 0.34 and 0.2. Even zero health earns one star.
    const Case cases[] = {{1.f, 3}, {0.67f, 3}, {0.5f, 2}, {0.34f, 2}, {0.2f, 1}, {0.f, 1}};
    for (const Case& c : cases) EXPECT_EQ(Menus::MenuVictory::StarsFor(c.health), c.stars) << c.health;

    EndMenusRig rig;
    rig.Build();
    tf::LogCapture log;
    auto* victory = Menus::MenuVictory::Instance();
    // The checks below index three stars and loop over the bursts, so a template with too few
    // stars or no burst has to stop the test here.
    ASSERT_EQ(victory->_stars.size(), 3u);
    ASSERT_FALSE(victory->_celebration.empty());
    int jingles = 0;
    // The event is shared by the whole program and the handler refers to a local counter, so it is
    // removed by its token before the test ends.
    auto token = Game::Scripts::Sound::GameSoundEvents::Victory().Add([&] { ++jingles; });
    victory->SetStars(2);
    victory->Show([] {});
    rig.runner.RunFrames(10);
    Game::Scripts::Sound::GameSoundEvents::Victory().Remove(token);
    EXPECT_EQ(jingles, 1);
    for (const auto& burst : victory->_celebration) EXPECT_GT(burst->particleCount(), 10) << "gold sparks in the air";
    // A lit star is drawn in plain white. With two stars set, indices 0 and 1 are lit, and only
    // the red channel of index 2 is tested, so its exact dark shade is free to change.
    EXPECT_EQ(victory->_stars[0]->color(), tf::Color::white());
    EXPECT_EQ(victory->_stars[1]->color(), tf::Color::white());
    EXPECT_LT(victory->_stars[2]->color().r, 0.5f) << "the third star stays dark";
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

TEST(EndMenus, TheDefeatSaysBrieflyWhyTheHeroFell) {
    EndMenusRig rig;
    rig.Build();
    auto* defeat = Menus::MenuDefeat::Instance();
    ASSERT_TRUE(defeat->_reasonText);
    struct Case { int left; const char* says; };
    // Covers the three wordings: a plural with the number, a singular for one enemy, and another
    // reason when none is left.
    const Case cases[] = {{3, "3 enemies were too many."}, {1, "One enemy was left standing."}, {0, "Your hero fell."}};
    for (const Case& c : cases) {
        defeat->SetEnemiesLeft(c.left);
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the phrase. More text may follow it, such as the hint checked next.
        EXPECT_EQ(defeat->_reasonText->text().rfind(c.says, 0), 0u) << defeat->_reasonText->text();
        EXPECT_NE(defeat->_reasonText->text().find("every join is a blow"), std::string::npos);
    }
}

// Reads the label, which shows whole numbers, while Value() gives the number behind it with its
// fraction.
std::string Shown(MenuCurrencyInfo* menu) { return menu->_valueText->text(); }

TEST(EndMenus, TheCounterShowsTheFloorCountsUpOnRealTimeAndRestartsFromWhatItShows) {
    EndMenusRig rig;
    rig.Build();
    MenuCurrencyInfo* coins = MenuCurrencyInfo::Instance();
    ASSERT_NE(coins, nullptr);
    coins->SetInstantly(12.7f);
    EXPECT_EQ(Shown(coins), "12");

    // Forty frames are longer than the half-second count, so a refresh that had been accepted
    // would show by now.
    coins->Refresh(500);  // hidden: nothing
    rig.runner.RunFrames(40);
    EXPECT_EQ(Shown(coins), "12");

    coins->ShowImmediately(nullptr, false);
    coins->SetInstantly(0);
    // At 60 frames a second, the 15 frames below last 0.25 s, half of the count, so the value is
    // near 50. On scaled time only 0.0625 s would have passed and it would be near 12.5.
    tf::Time::SetTimeScale(0.25f);  // the fight slowed down: the menu keeps real time
    coins->Refresh(100);
    rig.runner.RunFrames(5);
    EXPECT_GT(coins->_bounceTransform->localScale().x, 1.05f) << "the icon bounces with a plain refresh";
    rig.runner.RunFrames(10);  // 0.25 s of 0.5
    EXPECT_NEAR(coins->Value(), 50, 4);
    const float shownAtRestart = coins->Value();
    // Restarting from about 50, half of the way to 200 is about 125. Starting from the old target
    // of 100 would give 150, well outside the tolerance.
    coins->Refresh(200);
    rig.runner.RunFrames(15);
    EXPECT_NEAR(coins->Value(), shownAtRestart + (200 - shownAtRestart) * 0.5f, 4)
        << "a second refresh starts from the value on screen, not from the old target";
    // With the 15 frames before, this makes 35, past the 30 that the count takes, so the value
    // must be exactly the target.
    rig.runner.RunFrames(20);
    EXPECT_FLOAT_EQ(coins->Value(), 200);
    EXPECT_EQ(Shown(coins), "200");
    EXPECT_FLOAT_EQ(coins->_bounceTransform->localScale().x, 1);
    // The scale is global, so it is put back for the tests that run after this one.
    tf::Time::SetTimeScale(1);
}

// Counts the coin objects that can be found, independently of the menu's own tally in
// CurrencyObjectsInFlight, so a coin dropped from the tally but not destroyed would still be
// noticed.
int LiveCurrencyObjects() {
    int n = 0;
    for (auto* c : tf::FindObjectsOfType<CurrencyObject>(true)) n += c != nullptr;
    return n;
}

TEST(EndMenus, ACoinFliesToTheIconAndTheIconBouncesWhenItLands) {
    EndMenusRig rig;
    rig.Build();
    MenuCurrencyInfo* coins = MenuCurrencyInfo::Instance();
    coins->ShowImmediately(nullptr, false);
    rig.runner.RunFrames(2);
    const tf::Vector3 from = rig.camera->ViewportToWorldPoint({0.3f, 0.2f, 8});
    coins->Refresh(10, from);
    ASSERT_EQ(coins->CurrencyObjectsInFlight(), 1u);
    CurrencyObject* coin = tf::FindObjectOfType<CurrencyObject>();
    ASSERT_NE(coin, nullptr);
    const tf::Vector3 start = coin->transform()->position();
    // The world point was made from viewport (0.3, 0.2), so on a 540 x 960 screen the coin must
    // start at pixel (162, 192): the menu turns the world position into a screen one.
    EXPECT_NEAR(start.x, 0.3f * 540, 1);
    EXPECT_NEAR(start.y, 0.2f * 960, 1);
    rig.runner.RunFrames(20);
    EXPECT_FLOAT_EQ(coins->_bounceTransform->localScale().x, 1) << "no bounce before the coin lands";
    // The tally falls to zero when the coin lands. The few frames after it let the bounce grow far
    // enough to measure.
    ASSERT_TRUE(rig.runner.RunUntil([&] { return coins->CurrencyObjectsInFlight() == 0; }, 60));
    rig.runner.RunFrames(4);
    EXPECT_GT(coins->_bounceTransform->localScale().x, 1.05f);
    EXPECT_EQ(LiveCurrencyObjects(), 0) << "a landed coin destroys itself";
}

TEST(EndMenus, HidingTheCounterDestroysTheCoinsInFlightAndTheirArrivalNeverComes) {
    EndMenusRig rig;
    rig.Build();
    MenuCurrencyInfo* coins = MenuCurrencyInfo::Instance();
    coins->ShowImmediately(nullptr, false);
    rig.runner.RunFrames(2);
    coins->Refresh(10, rig.camera->ViewportToWorldPoint({0.2f, 0.2f, 8}));
    // A second coin from the other side puts two in the air together, so the hide has to clear
    // more than one.
    coins->Refresh(20, rig.camera->ViewportToWorldPoint({0.8f, 0.2f, 8}));
    rig.runner.RunFrames(10);
    ASSERT_EQ(LiveCurrencyObjects(), 2);
    coins->Hide(nullptr, nullptr);  // the fade out
    ASSERT_TRUE(rig.runner.RunUntil([&] { return coins->State() == States::Hidden; }, 60));
    // One frame more after the menu is hidden, so that objects destroyed during the last one are
    // gone before they are counted.
    rig.runner.RunFrames(1);
    EXPECT_EQ(LiveCurrencyObjects(), 0);
    EXPECT_EQ(coins->CurrencyObjectsInFlight(), 0u);
    // The counter is shown again so that an arrival left over from the destroyed coins would have
    // a visible icon to bounce.
    coins->ShowImmediately(nullptr, false);
    rig.runner.RunFrames(60);
    EXPECT_FLOAT_EQ(coins->_bounceTransform->localScale().x, 1) << "no arrival bounced the icon";
}

TEST(EndMenus, AnInactiveCurrencyObjectIsPlacedButNeverFlies) {
    EndMenusRig rig;
    rig.Build();
    MenuCurrencyInfo* coins = MenuCurrencyInfo::Instance();
    tf::GameObject* go = tf::Instantiate(coins->_currencyObjectPrefab, coins->transform());
    // Switched off before Move is called, because the case is a move requested while the object
    // cannot run.
    go->SetActive(false);
    auto* coin = go->GetComponent<CurrencyObject>();
    int arrived = 0;
    coin->Move({100, 200, 0}, {400, 800, 0}, [&](CurrencyObject*) { ++arrived; });
    // Checked without running a frame, so Move itself must set the start position.
    EXPECT_EQ(coin->transform()->position(), tf::Vector3(100, 200, 0));
    // Switching the object on later must not start the flight that was refused: after 90 frames it
    // still rests at the start and the callback has not been called.
    go->SetActive(true);
    rig.runner.RunFrames(90);
    EXPECT_EQ(arrived, 0);
    EXPECT_FALSE(coin->IsFlying());
    EXPECT_NEAR(coin->transform()->position().x, 100, 0.01f);
    EXPECT_NEAR(coin->transform()->position().y, 200, 0.01f);
}

}  // namespace
