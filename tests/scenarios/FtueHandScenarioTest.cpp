// The first level's tutorial as a player meets it: after the first touch the hand presses a tile of the
// puzzle and drags its row to where it belongs, again and again, until the player's first join; the
// hand caught mid-drag is compared with tests/golden/feedbacks_ftue_hand_level1.png
// (TF_UPDATE_GOLDEN=1 rewrites it).
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/tutorial/UiTutorialHand.h"
#include "_Game/Menus/MenuFTUE.h"
#include "_Game/Menus/MenuStart.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/feedbacks/FtueHand.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Menus::Feedbacks::UiFeedback;
using Game::Scripts::TilePuzzle::DragMode;
using Game::Scripts::TilePuzzle::TilePuzzle;

struct FirstLevel {
    tf::test::TempDir dir;
    tf::LogCapture log;
    tf::EngineRunner runner{tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .dataPath = dir.path()}};
    tf::ScriptedTouches* touches = nullptr;

    // Launches the game and taps the start menu of level 1.
    bool Start() {
        runner.loop().RunBootHooks();
        touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
        if (!tf::FileSceneSource::LoadStartScene()) return false;
        if (!runner.RunUntil([&] { return log.Count(tf::LogLevel::Info, "Ready to play") > 0; }, 1500)) return false;
        // The start menu takes its tap once it is fully shown.
        if (!runner.RunUntil([] { return Menus::MenuStart::Existing() &&
                                         Menus::MenuStart::Existing()->State() == MorvalenTools::Menus::Menu::States::Shown; }, 120))
            return false;
        for (auto* ps : tf::FindObjectsOfType<tf::ParticleSystem>()) {  // the same sparks on every run
            ps->useAutoRandomSeed = false;
            ps->randomSeed = 7;
        }
        const tf::Vector2 centre(static_cast<float>(tf::Screen::width()) / 2, static_cast<float>(tf::Screen::height()) / 2);
        touches->Now().Down(0, centre);
        touches->After(2).Up(0, centre);
        return true;
    }
    static Game::FtueHand* Hand() { return tf::FindObjectOfType<Game::FtueHand>(); }
};

TEST(FtueHand, ShowsADragThatJoinsUntilThePlayersFirstJoin) {
    FirstLevel level;
    ASSERT_TRUE(level.Start());
    ASSERT_TRUE(level.runner.RunUntil([] { return FirstLevel::Hand() != nullptr; }, 120));
    ASSERT_TRUE(UiFeedback::Exists());
    auto* hand = UiFeedback::Instance()->tutorialHand();
    ASSERT_TRUE(level.runner.RunUntil([&] { return hand->IsShowing(); }, 180));
    auto* puzzle = tf::FindObjectOfType<TilePuzzle>();
    ASSERT_NE(puzzle, nullptr);
    // It presses the tile the bot would drag, and holds it through the drag.
    const Game::PuzzleBot::Plan plan = Game::FtueHand::Choose(*puzzle);
    const tf::Vector3 a = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition(plan.cell));
    const tf::Vector2 pressed = UiFeedback::Instance()->GetPosition(tf::Vector2(a.x, a.y));
    EXPECT_LT(glm::length(hand->rectTransform()->anchoredPosition() - pressed), 1.f);
    ASSERT_TRUE(level.runner.RunUntil([&] { return FirstLevel::Hand()->Shown() >= 2; }, 600));
    EXPECT_EQ(level.log.Count(tf::LogLevel::Error), 0);

    // The player makes that join: the hint changes and the hand goes for good.
    int joins = 0;
    puzzle->ConnectionValidated.Add([&](tf::Vector3, DragMode) { ++joins; });
    ASSERT_TRUE(level.runner.RunUntil([&] { return puzzle->IsReady() && !puzzle->IsMoving(); }, 120));
    Game::InstallPuzzleBot();  // plays as a player would, through the touch path
    ASSERT_TRUE(level.runner.RunUntil([&] { return joins > 0; }, 600));
    ASSERT_TRUE(level.runner.RunUntil([] { return FirstLevel::Hand() == nullptr || !FirstLevel::Hand()->gameObject()->activeInHierarchy(); }, 60));
    level.runner.RunFrames(30);
    EXPECT_FALSE(hand->IsShowing());
    EXPECT_FALSE(hand->gameObject()->activeSelf());
}

TEST(FtueHand, TheHandMidDragOverTheFirstLevel) {
    FirstLevel level;
    tf::test::OffscreenRender gl(level.runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    ASSERT_TRUE(level.Start());
    ASSERT_TRUE(level.runner.RunUntil([] { return FirstLevel::Hand() != nullptr; }, 120));
    auto* hand = UiFeedback::Instance()->tutorialHand();
    ASSERT_TRUE(level.runner.RunUntil([&] { return hand->IsHold(); }, 240));
    level.runner.RunFrames(9 + 24);  // the press, then half of the 0.8 s drag
    EXPECT_TRUE(hand->IsShowing());
    EXPECT_TRUE(tf::test::MatchesGolden("feedbacks_ftue_hand_level1", gl.Frame()));
}

}  // namespace
