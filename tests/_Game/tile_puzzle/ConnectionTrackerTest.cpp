// ConnectionTracker: the joins of a snapshot, named by correct index, and the difference of two.
#include "_Game/tile_puzzle/ConnectionTracker.h"
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace {

using Game::Scripts::TilePuzzle::ConnectionTracker;
using Game::Scripts::TilePuzzle::Tile;
using Game::Scripts::TilePuzzle::TilesGrid;
using V = std::vector<int>;

class ConnectionTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<tf::EngineRunner>();
        parent = tf::GameObject::Create("BackPlane")->transform();
    }
    // A grid of `level` whose screen shows the correct columns `cols` left to right and the correct rows
    // `rows` top to bottom.
    void Show(int level, const V& cols, const V& rows) {
        if (grid.Tiles().empty())
            grid.Setup(level, true, parent, {0, 0}, {10, 10}, 1, tf::Rect(0, 0, 1, 1), tf::Material::Create("TileFace"),
                       nullptr);
        for (const auto& ref : grid.Tiles()) {
            Tile* t = ref.get();
            const auto c = t->CorrectPosition();
            const int x = static_cast<int>(std::find(cols.begin(), cols.end(), c.x) - cols.begin());
            const int y = static_cast<int>(std::find(rows.begin(), rows.end(), c.y) - rows.begin());
            t->SetCurrentPosition({x, y});
        }
    }
    std::unique_ptr<tf::EngineRunner> runner;
    tf::Transform* parent = nullptr;
    TilesGrid grid;
};

TEST_F(ConnectionTrackerTest, ListsTheJoinsOfRowZeroAndColumnZero) {
    struct Case { V cols, rows, horizontal, vertical; };
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2, 3}},
        {{2, 0, 1, 3}, {4, 3, 2, 1, 0}, {0}, {}},
        {{1, 2, 0, 3}, {3, 4, 0, 1, 2}, {1}, {3, 0, 1}},  // listed by current position, top to bottom
        {{3, 2, 1, 0}, {1, 2, 3, 4, 0}, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Show(3, c.cols, c.rows);  // 4 x 5
        const ConnectionTracker tracker(grid);
        EXPECT_EQ(tracker.Width(), 4);
        EXPECT_EQ(tracker.Height(), 5);
        EXPECT_EQ(tracker.GetHorizontalConnections(), c.horizontal);
        EXPECT_EQ(tracker.GetVerticalConnections(), c.vertical);
        EXPECT_EQ(tracker.GetCorrectPosition(0, 0), tf::Vector2Int(c.cols[0], c.rows[0]));
    }
}

TEST_F(ConnectionTrackerTest, SolvedGridHasEveryJoin) {
    Show(2, {0, 1, 2}, {0, 1, 2, 3});  // 3 x 4
    const ConnectionTracker tracker(grid);
    EXPECT_EQ(tracker.GetHorizontalConnections(), (V{0, 1}));
    EXPECT_EQ(tracker.GetVerticalConnections(), (V{0, 1, 2}));
}

TEST_F(ConnectionTrackerTest, DiffsNameNewJoinsAndIgnoreMovedOnes) {
    Show(3, {3, 0, 1, 2}, {2, 0, 1, 4, 3});
    const ConnectionTracker before(grid);
    EXPECT_EQ(before.GetHorizontalConnections(), (V{0, 1}));
    EXPECT_EQ(before.GetVerticalConnections(), (V{0}));

    // The joined pair 0|1 moves elsewhere intact, and 1|2 breaks while 2|3 forms: only 2 is new.
    Show(3, {0, 1, 2, 3}, {2, 0, 1, 4, 3});
    Show(3, {2, 3, 0, 1}, {2, 0, 1, 4, 3});
    const ConnectionTracker after(grid);
    EXPECT_EQ(after.GetHorizontalDiff(before), (V{2}));
    EXPECT_EQ(before.GetHorizontalDiff(after), (V{1}));  // the broken one, seen the other way
    EXPECT_TRUE(after.GetVerticalDiff(before).empty());

    // A snapshot is a copy: later moves do not change it, and identical snapshots differ in nothing.
    const ConnectionTracker again(grid);
    EXPECT_TRUE(again.GetHorizontalDiff(after).empty());
    EXPECT_TRUE(again.GetVerticalDiff(after).empty());
    Show(3, {0, 1, 2, 3}, {0, 1, 2, 3, 4});
    EXPECT_EQ(after.GetHorizontalConnections(), (V{2, 0}));
}

}  // namespace
