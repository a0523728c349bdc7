// The feedback layer as a player sees it: a collect burst caught mid-flight in the Feedbacks scene and
// the tutorial hand mid-swipe over the puzzle (offscreen pictures against tests/golden/feedbacks_*.png;
// TF_UPDATE_GOLDEN=1 rewrites them), and the Feedbacks scene's whole round played through the loop.
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/tutorial/UiTutorialHand.h"
#include "_Game/feedbacks/FeedbacksDemo.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"

#include <gtest/gtest.h>

namespace {

using namespace tf;
using MorvalenTools::Menus::Feedbacks::UiFeedback;
using Game::Scripts::TilePuzzle::TilePuzzle;

TEST(FeedbacksScene, ACollectBurstMidFlight) {
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960});
    test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    LogCapture log;
    ASSERT_NE(FileSceneSource::LoadStartScene("Feedbacks"), nullptr);
    runner.RunFrames(40);
    Bitmap frame = gl.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_TRUE(UiFeedback::Exists());
    EXPECT_GT(UiFeedback::Instance()->MovingObjects().size(), 10u);  // coins in the air
    EXPECT_TRUE(test::MatchesGolden("feedbacks_collect_burst", frame));
}

// One whole round of the scene with the game paused: every feedback and gesture plays, every coin
// lands in the counter, and everything that was shown has gone back to the pool.
TEST(FeedbacksScene, AWholeRoundPlaysOnRealTime) {
    EngineRunner runner;
    LogCapture log;
    ASSERT_NE(FileSceneSource::LoadStartScene("Feedbacks"), nullptr);
    Game::FeedbacksDemo* demo = nullptr;
    ASSERT_TRUE(runner.RunUntil([&] { return (demo = FindObjectOfType<Game::FeedbacksDemo>()) != nullptr; }, 10));
    Time::SetTimeScale(0);
    UiFeedback* layer = UiFeedback::Instance();
    int added = 0, removed = 0;
    layer->FeedbackAdded.Add([&] { ++added; });
    layer->FeedbackRemoved.Add([&] { ++removed; });
    ASSERT_TRUE(runner.RunUntil([&] { return demo->Rounds() >= 1; }, 60 * 40));
    Time::SetTimeScale(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(demo->Coins(), 250 + 60);
    // The hand's last hide uncounted it: additions and removals pair up within the round.
    EXPECT_EQ(added - removed, static_cast<int>(layer->MovingObjects().size()) + (layer->TutorialHand.HandIsCounted() ? 1 : 0));
    EXPECT_GT(added, 40);
}

// The hand over the sandbox's puzzle, half way through a swipe along its top row.
TEST(FeedbacksScene, TheHandMidSwipeOverThePuzzle) {
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960});
    test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    runner.loop().RunBootHooks();  // the saves
    ASSERT_NE(FileSceneSource::LoadStartScene("PuzzleSandbox"), nullptr);
    for (auto* ps : FindObjectsOfType<ParticleSystem>()) {  // the same sparks on every run
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
    }
    runner.RunFor(0.7f);
    auto* puzzle = FindObjectOfType<TilePuzzle>();
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->IsReady());
    ASSERT_NE(Instantiate(AssetRef<Prefab>(std::string("Prefabs/Feedbacks/UiFeedback"))), nullptr);
    UiFeedback* layer = UiFeedback::Instance();
    ASSERT_NE(layer, nullptr);
    const Vector3 a = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition(0, 0));
    const Vector3 b = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition(puzzle->Grid().Width() - 1, 0));
    const Vector2 from = layer->GetPosition(Vector2(a.x, a.y));
    const Vector2 to = layer->GetPosition(Vector2(b.x, b.y));
    layer->tutorialHand()->Teleport(from);
    layer->TutorialHand.SwipeRight(to.x - from.x, 0.6f);
    runner.RunFrames(9 + 18);  // faded in, then half the glide
    auto* hand = layer->tutorialHand();
    EXPECT_TRUE(hand->IsShowing());
    EXPECT_GT(hand->rectTransform()->anchoredPosition().x, from.x + 0.3f * (to.x - from.x));
    EXPECT_LT(hand->rectTransform()->anchoredPosition().x, from.x + 0.7f * (to.x - from.x));
    EXPECT_TRUE(test::MatchesGolden("feedbacks_hand_over_puzzle", gl.Frame()));
}

}  // namespace
