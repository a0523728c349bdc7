// One layout for every phone: over a table of screens, with and without a notch and the banner, the
// puzzle is whole inside the safe area, and the fight the cameras frame (the player, the enemy it
// fights, both health bars) projects inside the free rectangle, clear of the puzzle, the banner and the
// hud. The fight is the Arena, headless, caught once an enemy holds a slot.
#include "MorvalenTools/MenuManager/SafeArea.h"
#include "MorvalenTools/camera/CameraManager.h"
#include "MorvalenTools/layout/ScreenLayout.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using MorvalenTools::Layout::ScreenLayout;
using namespace Game::Scripts::Combat;

struct Screen {
    int width, height;
    float dpi;
};
// Tablet 4:3, the window, 16:9, 19.5:9 at pixel ratio 3, 20:9, 20:9 large.
const Screen kScreens[] = {{768, 1024, 160}, {540, 960, 160}, {1080, 1920, 420}, {1170, 2532, 460},
                           {1080, 2400, 400}, {1440, 3200, 515}};
constexpr float kNotch = 47;

bool Inside(const tf::Rect& inner, const tf::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

TEST(ScreenLayout, ThePuzzleIsWholeInsideTheSafeAreaAndTheWorldLiesBetweenItAndTheHud) {
    for (const Screen& s : kScreens)
        for (bool notched : {false, true}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + (notched ? " notch+banner" : ""));
            ScreenLayout::Input in;
            in.screen = {float(s.width), float(s.height)};
            in.safeArea = {0, 0, float(s.width), float(s.height) - (notched ? kNotch : 0)};
            in.bannerHeight = notched ? 62 * s.dpi / 160 : 0;
            const auto f = ScreenLayout::Compute(in);
            EXPECT_TRUE(Inside(f.puzzle, f.safe));
            EXPECT_GE(f.puzzle.y - f.safe.y, f.margin - 0.5f);
            EXPECT_NEAR(f.puzzle.width, f.puzzle.height, 0.5f);
            EXPECT_GE(f.safe.y, f.banner.height) << "the safe area starts above the banner";
            EXPECT_LE(f.safe.yMax(), s.height - (notched ? kNotch : 0) + 0.5f);
            EXPECT_TRUE(Inside(f.world, f.safe));
            EXPECT_GE(f.world.y, f.puzzle.yMax()) << "the world is above the puzzle";
            EXPECT_LE(f.world.yMax(), f.hud.y + 0.5f) << "and below the hud";
            EXPECT_GE(f.world.height, 0.25f * s.height) << "the fight keeps room to read";
            // A tile of a 5 x 5 picture, in millimetres, stays big enough for a thumb.
            EXPECT_GE(f.puzzle.width / 5 / s.dpi * 25.4f, 7.5f);
        }
}

TEST(ScreenLayout, ANewBannerOrSafeAreaChangesTheAnswerOnceAndTellsTheReaders) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960});
    int changes = 0;
    ScreenLayout::Changed().Add([&] { ++changes; });
    const auto before = ScreenLayout::Current();
    EXPECT_EQ(&ScreenLayout::Current(), &ScreenLayout::Current());
    MorvalenTools::MenuManager::SafeArea::AdsHeightChanged(86);
    const auto after = ScreenLayout::Current();
    ScreenLayout::Current();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(after.puzzle.y, before.puzzle.y + 86);
    MorvalenTools::MenuManager::SafeArea::AdsHeightChanged(0);
}

// The Arena's fight, framed on each screen: every framed point projects inside the world rectangle.
class FramedFight : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(FramedFight, ThePlayerItsEnemyAndTheirBarsAreInsideTheFreeRectangle) {
    const Screen s = kScreens[std::get<0>(GetParam())];
    const bool notched = std::get<1>(GetParam());
    tf::test::TempDir dir;
    tf::EngineRunner runner(tf::EngineConfig{.seed = 1, .screenWidth = s.width, .screenHeight = s.height,
                                             .screenDpi = s.dpi, .dataPath = dir.path()});
    MorvalenTools::CameraManager::CameraManager::Shakes.clear();
    if (notched) tf::Screen::SetSafeAreaInsets(kNotch, 0, 0, 0);
    ZoneTrigger::ResetEnemyCount();
    runner.loop().RunBootHooks();
    SaveMaster::LoadAll();
    SaveMaster::GetSave<PlayerSave>()->SetLevel(1);
    SaveMaster::GetSave<PlayerSave>()->Save();
    ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("Arena"));
    if (notched) MorvalenTools::MenuManager::SafeArea::AdsHeightChanged(62 * s.dpi / 160);
    auto* touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    runner.RunFrames(2);
    touches->Now().Tap(0, {s.width * 0.5f, s.height * 0.7f});
    Player* player = CombatManager::Instance()->GetPlayer();
    ASSERT_TRUE(player);
    Enemy* enemy = nullptr;
    ASSERT_TRUE(runner.RunUntil([&] {
        for (const auto& [slot, e] : player->EnemiesInRange())
            if (e) enemy = e.get();
        return enemy != nullptr;
    }, 60 * 20));
    runner.RunFor(1.5f);  // the camera settles on the pair
    const auto& f = ScreenLayout::Current();
    tf::Camera* camera = tf::Camera::main();
    ASSERT_TRUE(camera);
    for (Fighter* fighter : {static_cast<Fighter*>(player), static_cast<Fighter*>(enemy)}) {
        const tf::Vector3 at = fighter->transform()->position();
        SCOPED_TRACE(fighter->gameObject()->name());
        // Feet, head and the bar's two ends above it.
        for (tf::Vector3 p : {at, at + tf::Vector3(0, 1.9f, 0), at + tf::Vector3(-0.5f, fighter->healthBarHeight, 0),
                              at + tf::Vector3(0.5f, fighter->healthBarHeight, 0)}) {
            const tf::Vector3 sp = camera->WorldToScreenPoint(p);
            EXPECT_GT(sp.z, 0);
            EXPECT_TRUE(f.world.Contains({sp.x, sp.y}))
                << "(" << sp.x << ", " << sp.y << ") outside the world rectangle " << f.world.x << "," << f.world.y
                << " " << f.world.width << "x" << f.world.height;
        }
    }
    // The puzzle's corners project onto its rectangle.
    auto* puzzle = CombatManager::Instance()->tilePuzzle.get();
    puzzle->ShowPuzzle();
    runner.RunFor(1.f);
    const float half = Game::Scripts::TilePuzzle::TilePuzzle::kAreaHeight / 2;
    const tf::Vector3 lo = puzzle->LocalToScreenPoint({-half, -half, 0}), hi = puzzle->LocalToScreenPoint({half, half, 0});
    EXPECT_NEAR(lo.x, f.puzzle.x, 2);
    EXPECT_NEAR(lo.y, f.puzzle.y, 2);
    EXPECT_NEAR(hi.x, f.puzzle.xMax(), 2);
    EXPECT_NEAR(hi.y, f.puzzle.yMax(), 2);
    MorvalenTools::MenuManager::SafeArea::AdsHeightChanged(0);
    tf::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, FramedFight, ::testing::Combine(::testing::Range(0, 6), ::testing::Bool()));

}  // namespace
