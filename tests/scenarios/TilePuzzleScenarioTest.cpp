// The tile puzzle played through the real input path: ScriptedTouches -> touch manager -> TilePuzzle,
// frame by frame, asserting on what a player sees (tiles moving, joins fusing, the picture completing).
#include "engine/app/EngineRunner.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/scenarios/PuzzleRig.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzle_test;
using tf::Vector2;
using tf::Vector2Int;
using tf::Vector3;

class TilePuzzleScenario : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<tf::EngineRunner>();
        rig.Build();
    }
    // Puts the screen columns (correct indices left to right) and rows (top to bottom).
    void Show(const std::vector<int>& cols, const std::vector<int>& rows) {
        for (const auto& ref : rig.grid().Tiles()) {
            Tile* t = ref.get();
            const Vector2Int c = t->CorrectPosition();
            t->SetCurrentPosition({static_cast<int>(std::find(cols.begin(), cols.end(), c.x) - cols.begin()),
                                   static_cast<int>(std::find(rows.begin(), rows.end(), c.y) - rows.begin())});
            t->ResetPosition();
        }
    }
    std::vector<int> RowOrder() const {
        std::vector<int> rows;
        for (int y = 0; y < rig.grid().Height(); ++y) rows.push_back(rig.grid().GetTile(0, y)->CorrectPosition().y);
        return rows;
    }
    std::vector<int> ColumnOrder() const {
        std::vector<int> cols;
        for (int x = 0; x < rig.grid().Width(); ++x) cols.push_back(rig.grid().GetTile(x, 0)->CorrectPosition().x);
        return cols;
    }
    // Runs a scheduled drag to its release, then out of the release lock and the snap back.
    void Play(int frames) {
        runner->RunFrames(frames);
        runner->RunFor(0.6f);
    }
    bool AtRest() const {
        for (const auto& ref : rig.grid().Tiles()) {
            const Tile* t = ref.get();
            if (glm::distance(t->transform()->localPosition(), rig.grid().GetTargetPosition(t->CurrentPosition())) > 1e-4f)
                return false;
        }
        return true;
    }

    std::unique_ptr<tf::EngineRunner> runner;
    PuzzleRig rig;
};

TEST_F(TilePuzzleScenario, LevelZeroRowDragThenColumnDragCompletesThePicture) {
    rig.Deal(0);
    ASSERT_EQ(RowOrder(), (std::vector<int>{1, 0}));
    ASSERT_EQ(ColumnOrder(), (std::vector<int>{1, 0}));

    // Top row down by one: the bottom row jumps up past it.
    const int frames = rig.Drag({0, 0}, DragMode::Vertical, 1);
    runner->RunFrames(frames - 1);  // everything but the release
    EXPECT_EQ(rig.puzzle->CurrentDragMode(), DragMode::Vertical);
    Tile* jumper = rig.TileOf(0, 0);  // belonged at the top, sat at the bottom
    EXPECT_EQ(jumper->CurrentPosition(), Vector2Int(1, 0));
    EXPECT_TRUE(jumper->moveTween().IsActive());
    EXPECT_TRUE(rig.connections.empty());
    runner->Frame();  // release
    ASSERT_EQ(rig.connections.size(), 1u);
    EXPECT_EQ(rig.connections[0].direction, DragMode::Horizontal);
    // The seam between the rows runs through the middle of the picture.
    EXPECT_NEAR(rig.connections[0].screen.x, rig.Centre().x, 1);
    EXPECT_NEAR(rig.connections[0].screen.y, rig.Centre().y, 1);
    EXPECT_NEAR(rig.connections[0].screen.z, 17, 1e-3);
    EXPECT_EQ(rig.fusion->playCount(), 1);
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(rig.completions.empty());
    runner->RunFor(0.6f);
    EXPECT_TRUE(AtRest());

    // Left column right by one: the last join, then the whole picture.
    Play(rig.Drag({0, 0}, DragMode::Horizontal, 1));
    ASSERT_EQ(rig.connections.size(), 2u);
    EXPECT_EQ(rig.connections[1].direction, DragMode::Vertical);
    EXPECT_NEAR(rig.connections[1].screen.x, rig.Centre().x, 1);
    ASSERT_EQ(rig.completions.size(), 1u);
    EXPECT_TRUE(rig.grid().IsComplete());
    EXPECT_TRUE(rig.puzzle->IsCompleted());
    EXPECT_FALSE(rig.puzzle->IsReady());
    // Edge midpoints of the 10 x 10 picture, 5 units from the centre at distance 17.
    const Completion& c = rig.completions[0];
    const float half = 5 * rig.PixelsPerUnit();
    const Vector2 mid = rig.Centre();
    EXPECT_NEAR(c.top.x, mid.x, 1);
    EXPECT_NEAR(c.top.y, mid.y + half, 1);
    EXPECT_NEAR(c.bottom.y, mid.y - half, 1);
    EXPECT_NEAR(c.left.x, mid.x - half, 1);
    EXPECT_NEAR(c.left.y, mid.y, 1);
    EXPECT_NEAR(c.right.x, mid.x + half, 1);
    EXPECT_TRUE(AtRest());
}

TEST_F(TilePuzzleScenario, AFusedBlockMovesAsOneAndTheRowBelowJumpsByTwo) {
    rig.Deal(2);  // 3 x 4
    Show({2, 0, 1}, {1, 2, 0, 3});
    const int frames = rig.Drag({1, 0}, DragMode::Vertical, 1);
    runner->RunFrames(3);  // down, the axis, the first follow
    EXPECT_EQ(rig.puzzle->CapturedTiles().size(), 6u);  // rows 1 and 2 of the picture
    EXPECT_EQ(rig.puzzle->AimingTiles().size(), 3u);    // the row below; none above the top
    EXPECT_EQ(rig.puzzle->CapturedBounds().yMax, 1);
    runner->RunFrames(frames - 4);
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(rig.TileOf(0, 0)->CurrentPosition().y, 0);  // jumped from row 2 to row 0
    runner->Frame();
    // Two new joins in one release, top to bottom: rows 0/1, then 2/3.
    ASSERT_EQ(rig.connections.size(), 2u);
    EXPECT_EQ(rig.connections[0].direction, DragMode::Horizontal);
    EXPECT_EQ(rig.connections[1].direction, DragMode::Horizontal);
    EXPECT_GT(rig.connections[0].screen.y, rig.connections[1].screen.y);  // higher on screen first
    const float row = 10.f / 4 * rig.PixelsPerUnit();
    EXPECT_NEAR(rig.connections[0].screen.y, rig.Centre().y + row, 1);
    EXPECT_NEAR(rig.connections[1].screen.y, rig.Centre().y - row, 1);
    EXPECT_TRUE(rig.completions.empty());
    runner->RunFor(0.6f);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(IsRowColumnPermutation(rig.grid()));
}

TEST_F(TilePuzzleScenario, TwoColumnJoinsInOneReleaseComeLeftToRight) {
    rig.Deal(3);  // 4 x 5
    Show({1, 2, 0, 3}, {4, 3, 2, 1, 0});
    // The fused columns 1|2 move right by one; column 0 jumps left by two.
    Play(rig.Drag({0, 2}, DragMode::Horizontal, 1));
    EXPECT_EQ(ColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(rig.connections.size(), 2u);
    EXPECT_EQ(rig.connections[0].direction, DragMode::Vertical);
    EXPECT_EQ(rig.connections[1].direction, DragMode::Vertical);
    const float column = 10.f / 4 * rig.PixelsPerUnit();
    EXPECT_NEAR(rig.connections[0].screen.x, rig.Centre().x - column, 1);  // seam 0|1
    EXPECT_NEAR(rig.connections[1].screen.x, rig.Centre().x + column, 1);  // seam 2|3
    EXPECT_NEAR(rig.connections[0].screen.y, rig.Centre().y, 1);
    EXPECT_TRUE(AtRest());
}

TEST_F(TilePuzzleScenario, LiftsFollowTheBlockAcrossACrossing) {
    rig.Deal(6);  // 6 x 6
    Show({5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0});
    const Vector2 from = rig.ScreenOfCell({0, 2});
    const float row = rig.grid().TileSize().y * rig.PixelsPerUnit();
    rig.touches->Now().Down(0, from);
    rig.touches->After(1).Move(0, from + Vector2(0, -10));
    runner->RunFrames(2);
    runner->RunFor(0.25f);
    auto lift = [&](int y) { return rig.grid().GetTile(3, y)->LocalZ(); };
    EXPECT_FLOAT_EQ(lift(1), Tile::kAimingLift);
    EXPECT_FLOAT_EQ(lift(2), Tile::kDraggedLift);
    EXPECT_FLOAT_EQ(lift(3), Tile::kAimingLift);
    EXPECT_FLOAT_EQ(lift(4), 0);
    // One row down: the old row 3 jumps to row 2 and stays next to the block; row 1 is left behind
    // and settles; row 4 is the new neighbour.
    rig.touches->Now().Move(0, from + Vector2(0, -row));
    runner->Frame();
    runner->RunFor(0.35f);  // past the lifts and the hop
    EXPECT_FLOAT_EQ(lift(1), 0);
    EXPECT_FLOAT_EQ(lift(2), Tile::kAimingLift);
    EXPECT_FLOAT_EQ(lift(3), Tile::kDraggedLift);
    EXPECT_FLOAT_EQ(lift(4), Tile::kAimingLift);
    EXPECT_FLOAT_EQ(rig.grid().GetTile(3, 2)->transform()->localPosition().z, Tile::kAimingLift);
    rig.touches->Now().Up(0);
    Play(1);
    for (int y = 0; y < 6; ++y) EXPECT_FLOAT_EQ(lift(y), 0) << "row " << y;
    EXPECT_TRUE(AtRest());
}

TEST_F(TilePuzzleScenario, AFastFingerCrossesSeveralCellsInOneFrame) {
    rig.Deal(6);  // 6 x 6
    Show({5, 4, 3, 2, 1, 0}, {3, 5, 1, 4, 0, 2});
    // Row 0 down by four cells in one move: four rows jump up by one each.
    Play(rig.Drag({0, 0}, DragMode::Vertical, 4, 1));
    EXPECT_EQ(RowOrder(), (std::vector<int>{5, 1, 4, 0, 3, 2}));
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(IsRowColumnPermutation(rig.grid()));
}

TEST_F(TilePuzzleScenario, ReleaseBeforeHalfATileChangesNothing) {
    rig.Deal(4);  // 5 x 5
    Show({4, 3, 2, 1, 0}, {4, 3, 2, 1, 0});
    const int frames = rig.Drag({2, 2}, DragMode::Horizontal, 0.45f);
    runner->RunFrames(frames - 1);
    // The block follows the finger, but no cell was crossed.
    const Tile* held = rig.grid().GetTile(2, 2);
    EXPECT_GT(held->transform()->localPosition().x, rig.grid().GetTargetPosition(2, 2).x + 0.5f);
    runner->Frame();
    runner->RunFor(0.6f);
    EXPECT_EQ(ColumnOrder(), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_TRUE(rig.connections.empty());
    EXPECT_TRUE(AtRest());
}

TEST_F(TilePuzzleScenario, DraggingTheTopBlockPastTheTopEdgeIsClamped) {
    rig.Deal(2);  // 3 x 4
    Show({2, 1, 0}, {0, 1, 3, 2});  // rows 0/1 fused at the top
    const int frames = rig.Drag({1, 1}, DragMode::Vertical, -2.5f);
    runner->RunFrames(frames - 1);
    // The tiles follow the finger beyond the edge; the model stays.
    const Tile* held = rig.grid().GetTile(1, 1);
    EXPECT_GT(held->transform()->localPosition().y, rig.grid().GetTargetPosition(1, 1).y + 5.f);
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 1, 3, 2}));
    runner->Frame();
    runner->RunFor(0.6f);
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_TRUE(rig.connections.empty());
    EXPECT_TRUE(AtRest());
}

TEST_F(TilePuzzleScenario, BreakingAndRestoringAJoinInOneDragRaisesNothing) {
    rig.Deal(2);  // 3 x 4
    Show({2, 1, 0}, {0, 1, 3, 2});
    // Row 3 up by one (breaking 0/1, forming 1/2), then back down (restoring 0/1).
    const Vector2 from = rig.ScreenOfCell({0, 2});
    const float row = rig.grid().TileSize().y * rig.PixelsPerUnit();
    rig.touches->Now().Down(0, from);
    rig.touches->After(1).Move(0, from + Vector2(0, 8));
    for (float f : {0.3f, 0.7f, 1.f}) rig.touches->After(1).Move(0, from + Vector2(0, row * f));
    runner->RunFrames(5);
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 3, 1, 2}));
    for (float f : {0.6f, 0.2f, 0.f}) rig.touches->After(1).Move(0, from + Vector2(0, row * f));
    rig.touches->After(1).Up(0);
    runner->RunFrames(4);
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_TRUE(rig.connections.empty());
    runner->RunFor(0.6f);
    EXPECT_TRUE(AtRest());
}

TEST_F(TilePuzzleScenario, ADisabledPuzzleSelectsButNeitherMovesNorValidates) {
    tf::LogCapture log;
    rig.Deal(0);
    rig.puzzle->DisablePuzzle();
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info, "Disable puzzle"));
    runner->RunFor(0.6f);
    EXPECT_EQ(rig.TileOf(0, 0)->faceRenderer()->material()->GetFloat(Tile::Grayscale()), 0.f);

    const int frames = rig.Drag({0, 0}, DragMode::Vertical, 1);
    runner->RunFrames(frames - 1);
    EXPECT_TRUE(rig.puzzle->IsMoving());
    EXPECT_EQ(rig.puzzle->CurrentDragMode(), DragMode::None);
    EXPECT_TRUE(AtRest());
    runner->Frame();
    runner->RunFor(0.6f);
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(rig.connections.empty());
    EXPECT_FALSE(rig.puzzle->IsMoving());

    rig.puzzle->EnablePuzzle();
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info, "Enable puzzle"));
    Play(rig.Drag({0, 0}, DragMode::Vertical, 1));
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 1}));
    EXPECT_EQ(rig.connections.size(), 1u);
    EXPECT_EQ(rig.TileOf(0, 0)->faceRenderer()->material()->GetFloat(Tile::Grayscale()), 1.f);
}

TEST_F(TilePuzzleScenario, ATouchOffTheGridNeverDragsASelectionKeptWhileDisabled) {
    rig.Deal(0);
    rig.puzzle->DisablePuzzle();
    rig.touches->Now().Down(0, rig.ScreenOfCell({0, 0})).After(1).Up(0);  // kept as selected
    runner->RunFor(0.3f);
    rig.puzzle->EnablePuzzle();
    const Vector2 off(rig.Centre().x, rig.Centre().y - 5 * rig.PixelsPerUnit() - 15);  // below the picture
    rig.touches->Now().Down(0, off);
    rig.touches->After(1).Move(0, off + Vector2(0, 20));
    for (int i = 1; i <= 6; ++i) rig.touches->After(1).Move(0, off + Vector2(0, 60.f * static_cast<float>(i)));
    runner->RunFrames(6);
    EXPECT_EQ(rig.puzzle->CurrentDragMode(), DragMode::None);
    EXPECT_TRUE(AtRest());
    rig.touches->Now().Up(0);
    Play(1);
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(rig.connections.empty());
}

// A ray that misses the back plane is a miss: it used to read as the plane's centre, which selected
// the tile there and could drag the block toward it.
TEST_F(TilePuzzleScenario, ATouchThatMissesTheBackPlaneSelectsAndMovesNothing) {
    rig.Deal(0);
    const Vector2 corner = rig.ScreenOfCell({0, 0});
    rig.plane->SetSize({0.5f, 0.5f, 0.01f});  // covers the centre of the picture only
    rig.touches->Now().Down(0, corner);
    rig.touches->After(1).Move(0, corner + Vector2(0, -20));
    runner->RunFrames(3);
    EXPECT_EQ(rig.puzzle->SelectedTile(), nullptr);
    EXPECT_FALSE(rig.puzzle->IsMoving());
    EXPECT_EQ(rig.puzzle->CurrentDragMode(), DragMode::None);
    rig.touches->Now().Up(0);
    Play(1);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 0}));
}

TEST_F(TilePuzzleScenario, TouchesAfterCompletionAreIgnoredUntilTheNextPicture) {
    rig.Deal(0);
    Play(rig.Drag({0, 0}, DragMode::Vertical, 1));
    Play(rig.Drag({0, 0}, DragMode::Horizontal, 1));
    ASSERT_EQ(rig.completions.size(), 1u);
    const std::size_t joins = rig.connections.size();

    const int frames = rig.Drag({1, 1}, DragMode::Vertical, -1);
    runner->RunFrames(frames - 1);
    EXPECT_FALSE(rig.puzzle->IsMoving());
    EXPECT_EQ(rig.puzzle->SelectedTile(), nullptr);
    EXPECT_TRUE(AtRest());
    Play(1);
    EXPECT_EQ(rig.connections.size(), joins);
    EXPECT_EQ(rig.completions.size(), 1u);

    rig.Deal(0);  // a new picture takes touches again
    Play(rig.Drag({0, 0}, DragMode::Vertical, 1));
    EXPECT_EQ(rig.connections.size(), joins + 1);
}

TEST_F(TilePuzzleScenario, ASecondTouchWithinTheReleaseLockIsIgnoredEntirely) {
    rig.Deal(0);
    // A tap, then 0.1 s later a full drag: the drag's down is refused, so nothing moves at all.
    const Vector2 cell = rig.ScreenOfCell({0, 0});
    rig.touches->Now().Down(0, cell).After(1).Up(0);
    runner->RunFrames(2);
    EXPECT_TRUE(rig.puzzle->IsMoving());
    runner->RunFor(0.1f);
    const int frames = rig.Drag({0, 0}, DragMode::Vertical, 1, 20);
    runner->RunFrames(frames - 1);  // the lock ends during the hold: still no selection
    EXPECT_EQ(rig.puzzle->SelectedTile(), nullptr);
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(AtRest());
    Play(1);
    EXPECT_TRUE(rig.connections.empty());

    // After the lock a drag goes through.
    Play(rig.Drag({0, 0}, DragMode::Vertical, 1));
    EXPECT_EQ(RowOrder(), (std::vector<int>{0, 1}));
}

TEST_F(TilePuzzleScenario, ASlowDragNeverChoosesAnAxisAndATouchOffTheGridSelectsNothing) {
    rig.Deal(4);
    const std::vector<int> rows = RowOrder();
    const Vector2 from = rig.ScreenOfCell({2, 2});
    rig.touches->Now().Down(0, from);
    for (int i = 1; i <= 60; ++i) rig.touches->After(1).Move(0, from + Vector2(0, -5.f * static_cast<float>(i)));
    rig.touches->After(1).Up(0);
    runner->RunFrames(61);
    EXPECT_EQ(rig.puzzle->CurrentDragMode(), DragMode::None);
    Play(1);
    EXPECT_EQ(RowOrder(), rows);

    rig.touches->Now().Down(0, {20, 20});
    rig.touches->After(1).Move(0, {20, 220});
    rig.touches->After(1).Move(0, {20, 420});
    rig.touches->After(1).Up(0);
    runner->RunFrames(2);
    EXPECT_FALSE(rig.puzzle->IsMoving());
    Play(2);
    EXPECT_EQ(RowOrder(), rows);
    EXPECT_TRUE(rig.connections.empty());
}

TEST_F(TilePuzzleScenario, ShowHideAndExplodeMoveTheOverlayCamera) {
    tf::Transform* camera = rig.camera->transform();
    runner->RunFor(0.6f);  // woken hidden: the camera rose to y = 20
    EXPECT_NEAR(camera->position().y, 20, 1e-4);
    rig.puzzle->ShowPuzzle();
    runner->RunFor(0.6f);
    EXPECT_NEAR(camera->position().y, 0, 1e-4);
    rig.puzzle->HidePuzzle(true);
    EXPECT_EQ(camera->position(), Vector3(0, 20, 0));
    // Show then hide: the later tween wins.
    rig.puzzle->ShowPuzzle();
    runner->RunFor(0.2f);
    rig.puzzle->HidePuzzle(false);
    runner->RunFor(0.6f);
    EXPECT_NEAR(camera->position().y, 20, 1e-4);

    rig.Deal(0);
    Play(rig.Drag({0, 0}, DragMode::Vertical, 1));
    Play(rig.Drag({0, 0}, DragMode::Horizontal, 1));
    ASSERT_EQ(rig.completions.size(), 1u);
    rig.puzzle->ExplodeAndHidePuzzle();
    runner->RunFor(0.5f);
    EXPECT_NEAR(camera->position().y, 0, 1e-4);
    EXPECT_GT(glm::distance(rig.TileOf(0, 0)->transform()->localPosition(), rig.grid().GetTargetPosition(0, 0)), 0.5f);
    runner->RunFor(1.1f);
    EXPECT_NEAR(camera->position().y, 20, 1e-4);
    EXPECT_EQ(rig.grid().Tiles().size(), 4u);
}

TEST_F(TilePuzzleScenario, SetupRefusesAMissingWeaponAndBlanksAMissingPicture) {
    tf::LogCapture log;
    rig.puzzle->Setup(1, 1, 3, nullptr);
    EXPECT_FALSE(rig.puzzle->IsReady());
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "no weapon"), 1);
    rig.puzzle->Setup(0, 1, 3, rig.weapon);
    EXPECT_FALSE(rig.puzzle->IsReady());
    auto blank = std::make_shared<WeaponData>();
    rig.puzzle->Setup(1, 1, 3, blank);
    EXPECT_TRUE(rig.puzzle->IsReady());
    EXPECT_EQ(rig.grid().Tiles().size(), 20u);
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "no picture"), 1);
}

TEST_F(TilePuzzleScenario, AWideAreaCropsThePictureCentred) {
    // An area twice as wide as tall over a square picture shows the middle half of it.
    rig.puzzle->Setup(2, 1, 0, rig.weapon);
    EXPECT_EQ(rig.grid().GameBounds(), Vector2(20, 10));
    const tf::Rect r = rig.grid().SourceRect();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 0.25f);
    EXPECT_FLOAT_EQ(r.width, 1);
    EXPECT_FLOAT_EQ(r.height, 0.5f);
    rig.puzzle->Setup(1, 4, 0, rig.weapon);
    const tf::Rect tall = rig.grid().SourceRect();
    EXPECT_FLOAT_EQ(tall.x, 0.375f);
    EXPECT_FLOAT_EQ(tall.width, 0.25f);
    EXPECT_FLOAT_EQ(tall.height, 1);
}

// High-contrast seams: each wrong seam of level 0's 2 x 2 picture is a dashed bar, a join takes its bar
// away, none show while a block is dragged, and the default look has none.
TEST_F(TilePuzzleScenario, HighContrastSeamsMarkTheWrongSeamsUntilTheyJoin) {
    rig.Deal(0);
    runner->RunFrames(2);
    EXPECT_EQ(rig.puzzle->Seams().shownDashes(), 0) << "off by default";
    tf::Accessibility::Set(false, true, false);
    runner->RunFrames(1);
    const int perSeam = 2 * Game::Scripts::TilePuzzle::SeamMarks::kDashes;  // two tiles long
    EXPECT_EQ(rig.puzzle->Seams().shownDashes(), 2 * perSeam) << "the row seam and the column seam are both wrong";
    const int frames = rig.Drag({0, 0}, DragMode::Vertical, 1);
    runner->RunFrames(frames - 1);
    EXPECT_EQ(rig.puzzle->Seams().shownDashes(), 0) << "hidden while the block moves";
    runner->Frame();  // release: the rows join
    runner->RunFor(0.6f);
    EXPECT_EQ(rig.puzzle->Seams().shownDashes(), perSeam) << "only the column seam is still wrong";
    tf::Accessibility::Set(false, false, false);
    runner->RunFrames(1);
    EXPECT_EQ(rig.puzzle->Seams().shownDashes(), 0);
}


}  // namespace
