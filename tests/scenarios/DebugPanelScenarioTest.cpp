// The debug panel over the game: a finger on the open panel never drags the puzzle, the puzzle section
// solves the picture on screen, and the panel as a player sees it over the sandbox (golden picture).
#include "_Game/Menus/MenuStart.h"
#include "_Game/debug/PuzzleDebugSection.h"
#include "_Game/level/LevelDebug.h"
#include "_Game/tile_puzzle/PuzzleDifficulty.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "engine/app/EngineRunner.h"
#include "engine/platform/Screen.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugPanel.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "tests/scenarios/PuzzleRig.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace puzzle_test;

// Drives the debug panel through a real frame loop, by finger and by button name, and checks what
// reaches the game behind it. The fixture tests share one headless runner, panel and dealt puzzle.
// They take a snapshot of the cells, play scripted touches or press a panel button, then compare
// with a second snapshot. The later tests build their own runner and load whole scenes, two of
// them into an offscreen picture. In each setup the panel is attached before the boot hooks run.
// The snapshot keeps the order of the grid's tiles, so two are equal only when each tile has kept
// its cell.
std::vector<tf::Vector2Int> Cells(const TilesGrid& grid) {
    std::vector<tf::Vector2Int> cells;
    for (const auto& t : grid.Tiles()) cells.push_back(t->CurrentPosition());
    return cells;
}

class DebugPanelOverPuzzle : public ::testing::Test {
protected:
    // The random state is set after the rig is built and right before the deal, so nothing drawn
    // during the build can shift the sequence the deal starts from. The half second at the end
    // runs before each test body, so tests begin some frames after the deal.
    DebugPanelOverPuzzle() {
        tf::RenderModule::StartHeadless();
        panel = &tf::DebugPanel::Attach(runner.loop());
        runner.loop().RunBootHooks();
        rig.Build();
        tf::Random::InitState(3);
        rig.Deal(4, 10, 10);  // 5 x 5 over the middle half of the screen
        runner.RunFor(0.5f);
    }
    // The time scale is global and outlives the fixture, so it goes back to 1 here even when a
    // test stops early at a failed assertion.
    ~DebugPanelOverPuzzle() override { tf::Time::SetTimeScale(1); }

    // Members are destroyed in reverse order, so the runner, declared first, is still alive while
    // the rig is torn down. The panel pointer is only borrowed from Attach and is never deleted
    // here.
    tf::EngineRunner runner;
    tf::DebugPanel* panel = nullptr;
    PuzzleRig rig;
};

TEST_F(DebugPanelOverPuzzle, AFingerOnTheOpenPanelMovesNoTile) {
    panel->SetOpen(true);
    runner.Frame();
    // A tile the panel covers: the same drag moves its row when the panel is closed.
    std::optional<tf::Vector2Int> covered;
    // Searches from the highest y, left to right. Both loops test covered, so the first cell found
    // under the panel ends the whole search.
    for (int y = rig.grid().Height() - 1; y >= 0 && !covered; --y)
        for (int x = 0; x < rig.grid().Width() && !covered; ++x)
            if (panel->ContainsPoint(rig.ScreenOfCell({x, y}))) covered = tf::Vector2Int(x, y);
    ASSERT_TRUE(covered.has_value()) << "the panel should cover the lower rows";
    const auto before = Cells(rig.grid());
    // Row 0 steps by +1 and the other rows by -1, so y + up stays inside the grid: on five rows, y
    // = 4 gives 3 and y = 0 gives 1.
    const int up = covered->y > 0 ? -1 : 1;

    // Drag scripts the touches and returns how many frames they need. The half second after it
    // gives tiles time to move, so an unchanged snapshot is not just one taken too early.
    runner.RunFrames(rig.Drag(*covered, DragMode::Vertical, static_cast<float>(up)));
    runner.RunFor(0.5f);
    EXPECT_EQ(Cells(rig.grid()), before);
    EXPECT_TRUE(rig.connections.empty());

    // The closed run is the control: without it, a drag that could not move a tile anyway would
    // pass the checks above.
    panel->SetOpen(false);
    runner.RunFrames(rig.Drag(*covered, DragMode::Vertical, static_cast<float>(up)));
    runner.RunFor(0.5f);
    EXPECT_NE(Cells(rig.grid()), before) << "closed, the panel lets the drag through";
}

TEST_F(DebugPanelOverPuzzle, PickingSelectsWhatIsTappedAndTheTapNeverDrags) {
    panel->SetOpen(true);
    ASSERT_TRUE(panel->Press("Inspector", "Pick with a tap"));
    runner.Frame();
    // The back plane above the picture, clear of the panel (which covers the lower part of the screen).
    tf::Vector2 above(rig.Centre().x, rig.Centre().y + 5 * rig.PixelsPerUnit() + 40);
    while (panel->ContainsPoint(above) && above.y < tf::Screen::height() - 20) above.y += 20;
    // The loop above also stops near the top edge of the screen, where the point may still be on
    // the panel, so it is tested again before use.
    ASSERT_FALSE(panel->ContainsPoint(above));
    const auto before = Cells(rig.grid());
    // The finger slides 6 x 12 = 72 pixels before it lifts, so this is a drag and not a still tap.
    // Nine frames leave room for the down, the six moves and the up.
    rig.touches->Now().Down(0, above);
    for (int i = 1; i <= 6; ++i) rig.touches->After(1).Move(0, above + tf::Vector2(12.f * static_cast<float>(i), 0));
    rig.touches->After(1).Up(0);
    runner.RunFrames(9);
    runner.RunFor(0.5f);
    ASSERT_NE(panel->selected(), nullptr);
    EXPECT_EQ(panel->selected(), rig.plane->gameObject());
    EXPECT_EQ(Cells(rig.grid()), before);
}

TEST_F(DebugPanelOverPuzzle, SolveFinishesThePictureAsALastDragWould) {
    ASSERT_FALSE(rig.grid().IsComplete());
    ASSERT_TRUE(panel->Press("Puzzle", "Solve"));
    // No frame runs between the press and these checks, so the solve and its completion event must
    // be finished when Press returns.
    EXPECT_TRUE(rig.grid().IsComplete());
    EXPECT_TRUE(IsRowColumnPermutation(rig.grid()));
    EXPECT_EQ(rig.completions.size(), 1u);
    EXPECT_FALSE(Game::Debug::SolvePuzzle(*rig.puzzle)) << "a finished picture has nothing to solve";
}

TEST_F(DebugPanelOverPuzzle, ThePuzzleSectionCountsTheDragsMadeAgainstTheFewest) {
    using Game::Scripts::TilePuzzle::PuzzleDifficulty;
    // Taken before the first drag, because the line keeps the count as dealt even after the grid
    // has changed.
    const int fewest = PuzzleDifficulty::MinimumDrags(rig.grid());
    ASSERT_GT(fewest, 0);
    // With no drag made, the count as dealt and the count still needed are the same number, hence
    // {0} twice.
    EXPECT_EQ(Game::Debug::DragsLine(*rig.puzzle), fmt::format("Drags: 0 made, {0} at least (as dealt), {0} still needed", fewest));
    runner.RunFrames(rig.Drag({0, 0}, DragMode::Vertical, 2));
    runner.RunFor(0.5f);
    runner.RunFrames(rig.Drag({1, 2}, DragMode::Horizontal, 0.2f));  // let go early: a drag all the same
    runner.RunFor(0.5f);
    // Only the last number follows the grid, so it is worked out again from the tiles as they now
    // lie, while fewest stays as it was.
    EXPECT_EQ(Game::Debug::DragsLine(*rig.puzzle), fmt::format("Drags: 2 made, {} at least (as dealt), {} still needed", fewest,
                                                               PuzzleDifficulty::MinimumDrags(rig.grid())));
}

TEST_F(DebugPanelOverPuzzle, ShuffleScramblesAgain) {
    const auto before = Cells(rig.grid());
    ASSERT_TRUE(panel->Press("Puzzle", "Shuffle"));
    EXPECT_NE(Cells(rig.grid()), before);
    // A scramble must remain a permutation of rows and columns, the same rule the solved picture
    // is held to.
    EXPECT_TRUE(IsRowColumnPermutation(rig.grid()));
    EXPECT_FALSE(rig.grid().IsComplete());
}

// Every object of the shipped sandbox in the inspector, fields unfolded: each draws without tripping
// ImGui's checks, and its scene is left as it was.
TEST(DebugPanelInspector, ShowsEveryObjectOfTheSandbox) {
    tf::EngineRunner runner;
    tf::RenderModule::StartHeadless();
    tf::DebugPanel& panel = tf::DebugPanel::Attach(runner.loop());
    runner.loop().RunBootHooks();
    tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    tf::Scene* scene = tf::SceneManager::CreateScene("PuzzleSandbox");
    tf::SceneManager::SetActiveScene(scene);
    ASSERT_TRUE(tf::SceneLoader::Load("Scenes/PuzzleSandbox.scene.json", *scene));
    runner.RunFor(0.5f);
    panel.SetOpen(true);
    panel.UnfoldSection("Inspector", true);
    std::vector<tf::GameObject*> objects;
    // A std::function, since the lambda has to call itself. Each parent is listed before its
    // children, and the list is complete before the first selection.
    std::function<void(tf::GameObject*)> collect = [&](tf::GameObject* g) {
        objects.push_back(g);
        for (const auto& c : g->children()) collect(c.get());
    };
    for (tf::GameObject* root : scene->GetRootGameObjects()) collect(root);
    // Guards the loop below, which would pass without checking anything if the scene came up
    // empty.
    ASSERT_GT(objects.size(), 3u);
    for (tf::GameObject* g : objects) {
        panel.Select(g);
        // The inspector draws the selection during a frame, so each object needs one of its own
        // before the next is selected.
        runner.Frame();
        EXPECT_EQ(panel.selected(), g);
    }
    auto* puzzle = tf::FindObjectOfType<TilePuzzle>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->IsReady());
}

// The panel open over the sandbox at a phone's density, its sections as they first appear.
TEST(DebugPanelGolden, OpenOverThePuzzleSandbox) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .screenDpi = 240});
    // Made before the panel is attached and the scene is loaded, with the same size as the
    // runner's screen.
    tf::test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    tf::DebugPanel& panel = tf::DebugPanel::Attach(runner.loop());
    runner.loop().RunBootHooks();
    tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    tf::Scene* scene = tf::SceneManager::CreateScene("PuzzleSandbox");
    tf::SceneManager::SetActiveScene(scene);
    ASSERT_TRUE(tf::SceneLoader::Load("Scenes/PuzzleSandbox.scene.json", *scene));
    // Particles would differ from run to run with automatic seeds. The fixed seed is set before
    // the first frame after loading, so the picture can be compared.
    for (auto* ps : tf::FindObjectsOfType<tf::ParticleSystem>()) {
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
    }
    runner.RunFor(0.7f);
    panel.SetOpen(true);
    ASSERT_TRUE(panel.Press("Physics", "Collider outlines"));  // the back plane's box
    panel.UnfoldSection("Render", false);
    panel.UnfoldSection("Puzzle", true);
    ASSERT_TRUE(panel.Press("Puzzle", "Show the solution"));
    runner.RunFrames(60);  // a second of the frame graph
    EXPECT_TRUE(tf::test::MatchesGolden("debug_panel_open", gl.Frame()));
}

// The panel open over level 1 with its level section; "Win level" runs the reload into level 2.
TEST(DebugPanelGolden, OpenOverLevelOneWhereWinLevelAdvances) {
    // Declared before the runner so that the directory outlives it. A data path of its own keeps
    // progress saved by other runs out of this one.
    tf::test::TempDir dir;
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960, .screenDpi = 240, .dataPath = dir.path()});
    tf::test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    tf::DebugPanel& panel = tf::DebugPanel::Attach(runner.loop());
    runner.loop().RunBootHooks();
    tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    // Must be in place before the start scene loads, because the wait after "Win level" counts the
    // "Ready to play" line of that first load too.
    tf::LogCapture log;
    ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
    // Existing gives null while there is no start menu, so the pointer is tested before its state
    // is read.
    auto startMenuShown = [] {
        auto* menu = Menus::MenuStart::Existing();
        return menu && menu->State() == MorvalenTools::Menus::Menu::States::Shown;
    };
    ASSERT_TRUE(runner.RunUntil(startMenuShown, 600));
    panel.SetOpen(true);
    panel.UnfoldSection("Frame", false);
    panel.UnfoldSection("Level", true);
    runner.RunFrames(30);
    EXPECT_TRUE(tf::test::MatchesGolden("debug_panel_level_1", gl.Frame()));

    ASSERT_TRUE(panel.Press("Level", "Win level"));
    // The first line belongs to level 1 and the second to the reload, so a count of 2 means the
    // next level is ready.
    ASSERT_TRUE(runner.RunUntil([&] { return log.Count(tf::LogLevel::Info, "Ready to play") == 2; }, 900));
    // The level index starts at 0 and the label at 1, so index 1 reads "Level 2".
    EXPECT_EQ(Game::LevelDebug::CurrentLevel(), 1);
    ASSERT_TRUE(Menus::MenuStart::Existing()->_levelText);
    EXPECT_EQ(Menus::MenuStart::Existing()->_levelText->text(), "Level 2");
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

}  // namespace
