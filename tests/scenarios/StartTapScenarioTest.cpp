// The start menu's first tap, however early: a tap on the frame "Ready to play" is logged, or on any
// of the frames while the menu fades in, starts the level (the character runs) and takes the menu
// away, exactly as a tap on the fully shown menu does. Started with no splash (the browser page showed
// its own loading screen), the level's loading begins on the start scene's first frame.
#include "_Game/Menus/MenuStart.h"
#include "_Game/combat/Player.h"
#include "framework/AppStarter.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Menus::Menu;

TEST(StartTap, TheFirstTapStartsTheLevelFromTheMomentTheMenuAppears) {
    // Frames between "Ready to play" and the finger coming down; the last lands after the fade-in.
    for (int late : {0, 1, 3, 8, 40}) {
        SCOPED_TRACE(testing::Message() << "tap " << late << " frames after the menu appeared");
        tf::test::TempDir dir;
        tf::LogCapture log;
        tf::EngineRunner runner{tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .dataPath = dir.path()}};
        runner.loop().RunBootHooks();
        auto* touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
        ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
        ASSERT_TRUE(runner.RunUntil([&] { return log.Count(tf::LogLevel::Info, "Ready to play") > 0; }, 1500));
        ASSERT_NE(Menus::MenuStart::Existing(), nullptr);
        if (late > 0) runner.RunFrames(late);
        const tf::Vector2 at(static_cast<float>(tf::Screen::width()) / 2, static_cast<float>(tf::Screen::height()) * 0.6f);
        touches->Now().Tap(0, at, 2);

        ASSERT_TRUE(runner.RunUntil([&] { return Menus::MenuStart::Existing()->State() == Menu::States::Hidden; }, 120))
            << "the start menu stayed over the level";
        EXPECT_EQ(log.Count(tf::LogLevel::Info, "Start playing"), 1);
        auto* player = tf::FindObjectOfType<Game::Scripts::Combat::Player>();
        ASSERT_NE(player, nullptr);
        EXPECT_NE(player->State(), Game::Scripts::Combat::PlayerState::Idle) << "the character never set off";
        EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
    }
}

TEST(StartTap, WithoutTheSplashTheLevelLoadsFromTheFirstFrame) {
    int frames[2] = {};
    for (bool skip : {false, true}) {
        tf::test::TempDir dir;
        tf::LogCapture log;
        tf::EngineRunner runner{tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .dataPath = dir.path()}};
        MorvalenFramework::AppStarter::SkipSplash = skip;
        runner.loop().RunBootHooks();
        ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
        const int from = runner.framesRun();
        ASSERT_TRUE(runner.RunUntil([&] { return log.Count(tf::LogLevel::Info, "Game Load") > 0; }, 300));
        frames[skip] = runner.framesRun() - from;
        MorvalenFramework::AppStarter::SkipSplash = false;
        ASSERT_TRUE(runner.RunUntil([&] { return log.Count(tf::LogLevel::Info, "Ready to play") > 0; }, 1500));
        EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
    }
    EXPECT_LE(frames[1], 5) << "the level waited for a splash";
    EXPECT_GE(frames[0], 55) << "the one-second splash was cut short";
}

}  // namespace
