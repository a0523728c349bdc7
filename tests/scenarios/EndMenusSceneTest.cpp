// The EndMenus scene as a reviewer uses it: victory first, Next brings defeat, Retry brings victory
// again, while coins fly into the counter and bursts come and go; the gear opens the options.
#include "_Game/Menus/EndMenusShowcase.h"
#include "_Game/Menus/MenuCurrencyInfo.h"
#include "_Game/Menus/MenuDefeat.h"
#include "_Game/Menus/MenuOptions.h"
#include "_Game/Menus/MenuVictory.h"
#include "_Game/Menus/UiFxMenu.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Menus::Menu;

// Plays the shipped scene through scripted touches and reads the result from the menus' states.
// Tap only queues a touch at the midpoint of two opposite corners, so corners (100, 200) and (300,
// 260) give (200, 230); no frame runs until the RunUntil that follows it. Each wait has a frame
// limit, so a menu that never arrives fails the test instead of hanging it.
void Tap(tf::ScriptedTouches* touches, tf::GameObject* g) {
    auto c = tf::RectTransform::Of(g)->GetWorldCorners();
    touches->Now().Tap(0, {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
}

TEST(EndMenusScene, VictoryAndDefeatTakeTurnsWhileCoinsAndBurstsFly) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960});
    tf::LogCapture log;
    ASSERT_NE(tf::FileSceneSource::LoadStartScene("EndMenus"), nullptr);
    auto* touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    ASSERT_TRUE(runner.RunUntil([] { return tf::FindObjectOfType<Menus::EndMenusShowcase>() != nullptr; }, 10));
    auto* victory = Menus::MenuVictory::Instance();
    // The tap further down needs the menu fully shown, so the state is awaited rather than a fixed
    // number of frames.
    ASSERT_TRUE(runner.RunUntil([&] { return victory->State() == Menu::States::Shown; }, 120));
    // Read before the 150 frames run, so the later check measures only what arrived during them.
    const float coinsAtStart = Menus::MenuCurrencyInfo::Instance()->Value();
    runner.RunFrames(150);
    EXPECT_GT(Menus::MenuCurrencyInfo::Instance()->Value(), coinsAtStart);

    Tap(touches, victory->_button->gameObject());
    auto* defeat = Menus::MenuDefeat::Instance();
    ASSERT_TRUE(runner.RunUntil([&] { return defeat->State() == Menu::States::Shown; }, 120));
    // Checked on the very frame defeat is found shown: the two menus must not overlap by then.
    EXPECT_EQ(victory->State(), Menu::States::Hidden);
    Tap(touches, defeat->_button->gameObject());
    ASSERT_TRUE(runner.RunUntil([&] { return victory->State() == Menu::States::Shown; }, 120));
    // Victory has now been reached a second time by way of defeat, and the showcase counts that as
    // round two.
    EXPECT_EQ(tf::FindObjectOfType<Menus::EndMenusShowcase>()->Rounds(), 2);

    tf::GameObject* gear = tf::GameObject::Find("OptionsButton");
    ASSERT_NE(gear, nullptr);
    Tap(touches, gear);
    ASSERT_TRUE(runner.RunUntil([] { return Menus::MenuOptions::Instance()->State() == Menu::States::Shown; }, 120));
    EXPECT_GT(Menus::UiFxMenu::Instance()->objectPooler->PooledObjects().size(), 0u);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

}  // namespace
