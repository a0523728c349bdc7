// The start, tutorial and progression menus made from their templates by a menu manager, as the level
// flow uses them: one start per show, the tutorial's hints in turn, the level label and the bars.
#include "MorvalenTools/MenuManager/MenuManager.h"
#include "_Game/Menus/MenuFTUE.h"
#include "_Game/Menus/MenuLevelProgress.h"
#include "_Game/Menus/MenuProgression.h"
#include "_Game/Menus/MenuStart.h"
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Menus::MenuManager;
using State = MorvalenTools::Menus::Menu::States;

class GameMenus : public ::testing::Test {
protected:
    // The boot hooks run before the manager exists, so the services they create are there when
    // menus are made. The prefabs must be registered before a test asks for a menu, because
    // Instance() makes it from them.
    void SetUp() override {
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = dir.path()});
        runner->loop().RunBootHooks();
        auto* manager = tf::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        for (const char* name : {"MenuStart", "MenuFTUE", "MenuProgression", "MenuLevelProgress"})
            manager->RegisterNewMenuPrefab(tf::AssetRef<tf::Prefab>(std::string("Prefabs/Menus/") + name));
    }
    // Makes or finds the menu, shows it and runs frames until its state is Shown, up to a limit of
    // 120. It returns null only when there is no instance; a menu that is still opening at the
    // limit is returned as well.
    template <class T>
    T* Shown() {
        T* menu = T::Instance();
        if (!menu) return nullptr;
        menu->Show();
        runner->RunUntil([&] { return menu->State() == State::Shown; }, 120);
        return menu;
    }
    // Declared before the runner so that it is destroyed after it: the engine uses this folder as
    // its data path.
    tf::test::TempDir dir;
    std::unique_ptr<tf::EngineRunner> runner;
};

TEST_F(GameMenus, TheStartMenuStartsOncePerShow) {
    // Existing() only looks, while Instance() creates the menu on first use, so this check has to
    // come first.
    EXPECT_EQ(Menus::MenuStart::Existing(), nullptr);
    Menus::MenuStart* start = Shown<Menus::MenuStart>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Menus::MenuStart::Instance(), start);  // made once, then the same one
    ASSERT_TRUE(start->_button);
    EXPECT_EQ(start->_levelText->text(), "Level 1");
    int starts = 0;
    start->OnStart.Add([&] { ++starts; });
    start->_button->onClick.Invoke();
    start->_button->onClick.Invoke();  // a second tap before it has gone
    EXPECT_EQ(starts, 1);
    // The first tap empties the event, so a listener lasts for one show and has to be added again
    // for the next.
    EXPECT_TRUE(start->OnStart.empty());
    EXPECT_TRUE(start->State() == State::Hide || start->State() == State::Hidden);

    // Gives the menu time to finish hiding before it is shown again.
    runner->RunFor(1);
    start = Shown<Menus::MenuStart>();
    start->OnStart.Add([&] { ++starts; });
    start->_button->onClick.Invoke();
    // A listener left over from the first show would have made this 3.
    EXPECT_EQ(starts, 2);  // shown again, it starts again
}

TEST_F(GameMenus, TheTutorialShowsItsTwoHintsInTurn) {
    Menus::MenuFTUE* ftue = Shown<Menus::MenuFTUE>();
    ASSERT_NE(ftue, nullptr);
    EXPECT_FALSE(ftue->Ftue1->activeSelf());
    EXPECT_FALSE(ftue->Ftue2->activeSelf());
    // The current hint goes from 0 to 1, then 2, and stays there. Each step switches the previous
    // hint off, so at most one is visible.
    ftue->NextFtue();
    EXPECT_TRUE(ftue->Ftue1->activeSelf());
    EXPECT_FALSE(ftue->Ftue2->activeSelf());
    ftue->NextFtue();
    EXPECT_FALSE(ftue->Ftue1->activeSelf());
    EXPECT_TRUE(ftue->Ftue2->activeSelf());
    ftue->NextFtue();  // a third call changes nothing
    EXPECT_FALSE(ftue->Ftue1->activeSelf());
    EXPECT_TRUE(ftue->Ftue2->activeSelf());
    EXPECT_EQ(ftue->CurrentFtue(), 2);
}

TEST_F(GameMenus, TheProgressionBarFollowsTheNewestTarget) {
    Menus::MenuProgression* progression = Shown<Menus::MenuProgression>();
    ASSERT_NE(progression, nullptr);
    progression->SetLevel(1);
    EXPECT_EQ(progression->levelText->text(), "Level 1");
    progression->SetLevel(12);
    EXPECT_EQ(progression->levelText->text(), "Level 12");

    tf::Slider* bar = progression->progressionSlider.get();
    progression->UpdateProgression(0.8f);
    // Stops partway through the tween, so the bar is strictly between its start and the target.
    runner->RunFor(0.1f);
    const float midway = bar->value();
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 0.8f);
    progression->UpdateProgression(0.4f);  // replaces the running tween
    float last = bar->value();
    for (int i = 0; i < 30; ++i) {
        runner->Frame();
        // No frame may rise above the higher of midway and the previous value, apart from
        // rounding. As the bar must end at 0.4, this holds only if it had already reached about
        // 0.4 after the first 0.1 seconds; a slower tween would break the test.
        EXPECT_LE(bar->value(), std::max(last, midway) + 1e-5f);  // never back toward 0.8
        last = bar->value();
    }
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
}

TEST_F(GameMenus, TheLevelGaugeShowsItsNumberAndRefreshesOnlyWhenShown) {
    Menus::MenuLevelProgress* gauge = Shown<Menus::MenuLevelProgress>();
    ASSERT_NE(gauge, nullptr);
    // Level 0 gives an empty label rather than "0".
    gauge->Setup(0);
    EXPECT_EQ(gauge->_levelInfoText->text(), "");
    gauge->Setup(4);
    EXPECT_EQ(gauge->_levelInfoText->text(), "4");
    gauge->Refresh(0.6f);
    // Long enough for the gauge to arrive, so both the value and the mask's fill can be compared
    // with the target itself.
    runner->RunFor(0.3f);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.6f);
    EXPECT_FLOAT_EQ(gauge->_fillMask->fillAmount(), 0.6f);
    gauge->gameObject()->SetActive(false);
    // With its object inactive the gauge drops the request, so the value stays at 0.6 even after
    // time has passed.
    gauge->Refresh(0.1f);
    runner->RunFor(0.3f);
    EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.6f);
}

}  // namespace
