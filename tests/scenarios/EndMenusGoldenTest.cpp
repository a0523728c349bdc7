// The end-of-level screens as a player sees them (offscreen pictures against tests/golden/*.png;
// TF_UPDATE_GOLDEN=1 rewrites them): the victory menu with two stars of three and its gold bursts in the
// air, and reward bursts mid-flight.
#include "_Game/Menus/MenuVictory.h"
#include "_Game/Menus/UiFxMenu.h"
#include "engine/core/Log.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/scenarios/EndMenusRig.h"

#include <gtest/gtest.h>

namespace {

using namespace end_menus_test;
using MorvalenTools::Menus::Menu;

TEST(EndMenusGolden, TheVictoryMenu) {
    EndMenusRig rig;
    tf::test::OffscreenRender gl(rig.runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    rig.Build();
    tf::LogCapture log;
    auto* victory = Menus::MenuVictory::Instance();
    victory->SetStars(2);
    victory->Show([] {});
    ASSERT_TRUE(rig.runner.RunUntil([&] { return victory->State() == Menu::States::Shown; }, 120));
    rig.runner.RunFrames(30);  // the stars have popped in
    tf::Bitmap frame = gl.Frame();
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
    EXPECT_TRUE(tf::test::MatchesGolden("victory_menu", frame));
}

TEST(EndMenusGolden, RewardBurstsMidFlight) {
    EndMenusRig rig;
    tf::test::OffscreenRender gl(rig.runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    rig.Build();
    auto* fx = Menus::UiFxMenu::Instance();
    fx->ShowImmediately(nullptr, false);
    rig.runner.RunFrames(1);
    const tf::Vector3 hero = rig.camera->ViewportToWorldPoint({0.5f, 0.18f, 8});
    using Game::Scripts::TilePuzzle::DragMode;
    fx->PlayPlayerRewardFx(hero, {190, 760, 0}, DragMode::Horizontal);
    fx->PlayPlayerRewardFx(hero, {380, 700, 0}, DragMode::Vertical);
    rig.runner.RunFrames(24);  // thrown out, then gripped by the attractor
    tf::Bitmap frame = gl.Frame();
    EXPECT_TRUE(tf::test::MatchesGolden("reward_bursts_mid_flight", frame));
}

}  // namespace
