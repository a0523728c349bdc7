// What the player sees at start-up, offscreen against tests/golden (TF_UPDATE_GOLDEN=1 rewrites them):
// the loading screen with its bar half full (between levels: the first level loads behind the title
// card), and the start menu waiting on level 1.
#include "_Game/Menus/MenuStart.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/HandlerSequenceProvider.h"
#include "framework/SceneLoadingScreen.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using State = MorvalenTools::Menus::Menu::States;

// Members are built in the order they stand: the temporary folder first, since the runner's config
// takes its path, then the runner, which the offscreen context needs. No test here scripts a touch
// into the source set below, so the start menu stays waiting.
struct StartUp {
    tf::test::TempDir dir;
    tf::EngineRunner runner{tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .dataPath = dir.path()}};
    tf::test::OffscreenRender gl{runner, 540, 960};
    StartUp() {
        runner.loop().RunBootHooks();
        tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    }
};

// Gives 0 while the loading screen is missing, inactive or without a bar, so a wait on the fill
// keeps running frames instead of reading through a null pointer.
float LoadingBar() {
    auto* screen = MorvalenFramework::SceneLoadingScreen::Instance();
    if (!screen || !screen->gameObject()->activeInHierarchy() || !screen->_progressBar) return 0;
    return screen->_progressBar->fillAmount();
}

TEST(LevelFlowGolden, TheLoadingScreenHalfWay) {
    StartUp s;
    ASSERT_TRUE(s.gl.ok()) << "no offscreen GL context";
    ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
    ASSERT_TRUE(s.runner.RunUntil([] { return Menus::MenuStart::Existing() && Menus::MenuStart::Existing()->State() == State::Shown; }, 600));
    // Started once the start menu is up, so the bar measured below belongs to this reload and not
    // to the launch.
    MorvalenFramework::HandlerSequenceProvider::GetReloadLevelSequence()->Start();
    s.runner.Frame();
    ASSERT_TRUE(s.runner.RunUntil([] { return LoadingBar() >= 0.5f; }, 300));
    // The wait ends on the first frame at 0.5 or more, so a bar that jumps from 0.4 to 0.7 passes
    // it and is caught by the bound below.
    const float fill = LoadingBar();
    EXPECT_LT(fill, 0.6f);
    EXPECT_TRUE(tf::test::MatchesGolden("loading_screen_half", s.gl.Read()));
}

TEST(LevelFlowGolden, TheStartMenuOnLevelOne) {
    StartUp s;
    ASSERT_TRUE(s.gl.ok()) << "no offscreen GL context";
    // Captures from before the load, so an error logged while loading counts at the end too.
    tf::LogCapture log;
    ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
    ASSERT_TRUE(s.runner.RunUntil([] { return Menus::MenuStart::Existing() && Menus::MenuStart::Existing()->State() == State::Shown; }, 600));
    s.runner.RunFrames(20);
    EXPECT_TRUE(tf::test::MatchesGolden("start_menu_level_1", s.gl.Frame()));
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

}  // namespace
