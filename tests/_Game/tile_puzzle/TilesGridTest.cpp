// TilesGrid: the level table, the layout, the scramble, cell lookups, completeness and progress.
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tweens.h"
#include "tests/scenarios/PuzzleRig.h"

#include <gtest/gtest.h>

namespace {

using Game::Scripts::TilePuzzle::Tile;
using Game::Scripts::TilePuzzle::TilesGrid;
using tf::Vector2;
using tf::Vector2Int;
using tf::Vector3;

// Checks the puzzle grid against a real engine runner: a level becomes a grid size, Setup builds
// the solved tiles, and Shuffle or the swaps rewrite the cells each tile holds. Tests read the
// result back through lookups, progress, tweens and physics. Make has to run before the other grid
// calls, and DestroyTiles comes before a second Make on the same grid. Cells and transforms are
// separate state: swaps change only cells, and InitPositions brings the transforms into line.
class TilesGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<tf::EngineRunner>();
        parent = tf::GameObject::Create("BackPlane")->transform();
        face = tf::Material::Create("TileFace");
        depth = tf::Material::Create("TileDepth");
    }
    // Square bounds of the picture's own aspect, as the controller passes them.
    void Make(int level, Vector2 bounds = {10, 10}, Vector2 offset = {0, 0}, bool enabled = true) {
        // Setup takes the offset before the bounds, the reverse of Make's own order. With the
        // aspect taken from the bounds the picture fills them exactly, so tile sizes in the tests
        // are simply bounds divided by cells.
        grid.Setup(level, enabled, parent, offset, bounds, bounds.x / bounds.y, tf::Rect(0, 0, 1, 1), face, depth);
    }
    // Puts the column order and the row order: the tile belonging at (cx, cy) goes to (cols[cx], rows[cy]).
    void Arrange(const std::vector<int>& cols, const std::vector<int>& rows) {
        // Targets are looked up by the correct cell, not the current one, so repeated calls do not
        // build on each other. The lists need an entry for each column and each row; the
        // transforms stay where they are.
        for (const auto& ref : grid.Tiles()) {
            Tile* t = ref.get();
            t->SetCurrentPosition({cols[static_cast<std::size_t>(t->CorrectPosition().x)],
                                   rows[static_cast<std::size_t>(t->CorrectPosition().y)]});
        }
    }

    // Declared first and so destroyed last: the grid and the materials are released while the
    // engine still exists.
    std::unique_ptr<tf::EngineRunner> runner;
    tf::Transform* parent = nullptr;
    std::shared_ptr<tf::Material> face, depth;
    TilesGrid grid;
};

TEST(TilesGridTable, PartitionByLevelFollowsTheTableAndClamps) {
    struct Case { int level; int w; int h; };
    // Levels below 0 take the 2 x 2 entry and levels above 14 the 10 x 10 one. The sizes are not a
    // regular series: 3 x 4 is followed by 4 x 5, with no 3 x 3 or 4 x 4 between.
    const Case cases[] = {{-100, 2, 2}, {-1, 2, 2}, {0, 2, 2},  {1, 2, 3},  {2, 3, 4},  {3, 4, 5},   {4, 5, 5},
                          {5, 5, 6},    {6, 6, 6},  {7, 6, 7},  {8, 7, 7},  {9, 7, 8},  {10, 8, 8},  {11, 8, 9},
                          {12, 9, 9},   {13, 9, 10}, {14, 10, 10}, {15, 10, 10}, {100, 10, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(TilesGrid::PartitionByLevel(c.level), Vector2Int(c.w, c.h)) << "level " << c.level;
}

TEST_F(TilesGridTest, SetupLaysOutTheSolvedPictureInCreationOrder) {
    // Level 1 is 2 x 3; an area 8 wide and 10 tall, offset to the right.
    Make(1, {8, 10}, {1, 0});
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.Height(), 3);
    EXPECT_EQ(grid.PictureBounds(), Vector2(8, 10));
    EXPECT_FLOAT_EQ(grid.TileSize().x, 4);
    EXPECT_FLOAT_EQ(grid.TileSize().y, 10.f / 3);
    // LeftTop is the centre of tile (0, 0), not the picture's corner: offset 1 plus half a tile
    // (2) minus half the picture (4) gives -1. Vertically, half the picture (5) minus half a tile
    // (5/3) gives about 3.33.
    EXPECT_FLOAT_EQ(grid.LeftTop().x, 1 + 2 - 4);
    EXPECT_FLOAT_EQ(grid.LeftTop().y, 5 - 5.f / 3);
    EXPECT_FLOAT_EQ(grid.Center().x, 1);
    EXPECT_FLOAT_EQ(grid.Center().y, 0);
    ASSERT_EQ(grid.Tiles().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        Tile* t = grid.Tiles()[static_cast<std::size_t>(i)].get();
        // Creation order is row by row, so index = x + y * width; here i = 3 is cell (1, 1). The
        // other tests find tiles by this formula.
        const Vector2Int cell(i % 2, i / 2);
        EXPECT_EQ(t->CorrectPosition(), cell);
        EXPECT_EQ(t->CurrentPosition(), cell);
        EXPECT_EQ(t->gameObject()->name(), fmt::format("tile_{}_{}", cell.x, cell.y));
        EXPECT_EQ(t->transform()->parent(), parent);
        EXPECT_EQ(t->transform()->localPosition(), grid.GetTargetPosition(cell));
        EXPECT_EQ(t->Grid(), &grid);
        ASSERT_NE(t->RigidBody(), nullptr);
        // Tiles stay kinematic and free of gravity until Explode releases them; otherwise physics
        // would pull the laid-out picture apart.
        EXPECT_TRUE(t->RigidBody()->isKinematic());
        EXPECT_FALSE(t->RigidBody()->useGravity());
        ASSERT_NE(t->transform()->Find("depth_object"), nullptr);
    }
    // The grid fits a wider picture into the bounds by height and a taller one by width.
    TilesGrid wide;
    // Aspect 2 in a 10 x 10 area keeps the width of 10 and cuts the height to 10 / 2 = 5; aspect
    // 0.5 below keeps the height and cuts the width to 5.
    wide.Setup(0, true, parent, {0, 0}, {10, 10}, 2.f, tf::Rect(0, 0, 1, 1), face, depth);
    EXPECT_EQ(wide.PictureBounds(), Vector2(10, 5));
    TilesGrid tall;
    tall.Setup(0, true, parent, {0, 0}, {10, 10}, 0.5f, tf::Rect(0, 0, 1, 1), face, depth);
    EXPECT_EQ(tall.PictureBounds(), Vector2(5, 10));
    wide.DestroyTiles();
    tall.DestroyTiles();
}

TEST_F(TilesGridTest, SetupWithoutAreaMakesNoTilesAndSaysWhy) {
    tf::LogCapture log;
    // An aspect of 0 leaves the picture without width. Setup must report that once and leave the
    // list empty rather than build tiles of no size.
    grid.Setup(3, true, parent, {0, 0}, {10, 10}, 0.f, tf::Rect(0, 0, 1, 1), face, depth);
    EXPECT_TRUE(grid.Tiles().empty());
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "cannot hold tiles"), 1);
}

TEST_F(TilesGridTest, ShuffleLeavesNoCorrectJoinOnEveryGridSize) {
    // Level 0 is left out because its arrangement is fixed and has its own test; 14 is the last
    // level with an entry of its own.
    for (int level = 1; level <= 14; ++level) {
        for (std::uint32_t seed : {1u, 7u, 12345u}) {
            tf::Random::InitState(seed);
            grid.DestroyTiles();
            Make(level);
            grid.Shuffle(level);
            // Comparing floats exactly is fine here: with no joins counted the progress is a plain
            // zero, not a rounded fraction.
            EXPECT_EQ(grid.SolvingProgress(), 0.f) << "level " << level << " seed " << seed;
            EXPECT_FALSE(grid.IsComplete());
            EXPECT_TRUE(puzzle_test::IsRowColumnPermutation(grid)) << "level " << level;
        }
    }
}

TEST_F(TilesGridTest, LevelZeroIsThePictureTurnedAboutBothAxes) {
    tf::Random::InitState(5);
    Make(0);
    grid.Shuffle(0);
    // Each cell (x, y) goes to (1 - x, 1 - y), so tile 1 moves from (1, 0) to (0, 1). With two
    // columns and two rows, reversing both is the only order without a join.
    EXPECT_EQ(grid.Tiles()[0]->CurrentPosition(), Vector2Int(1, 1));
    EXPECT_EQ(grid.Tiles()[1]->CurrentPosition(), Vector2Int(0, 1));
    EXPECT_EQ(grid.Tiles()[2]->CurrentPosition(), Vector2Int(1, 0));
    EXPECT_EQ(grid.Tiles()[3]->CurrentPosition(), Vector2Int(0, 0));
    EXPECT_EQ(grid.SolvingProgress(), 0.f);
    // No randomness: the stream is where the seed left it.
    const std::uint32_t next = tf::Random::stream().NextUInt();
    tf::Random::InitState(5);
    EXPECT_EQ(tf::Random::stream().NextUInt(), next);
}

TEST_F(TilesGridTest, GetTileFindsTheTileAtACellAndNothingOutside) {
    Make(2);  // 3 x 4
    grid.SwapColumn(0, 2);
    grid.SwapRow(1, 3);
    // Columns 0 and 2 and rows 1 and 3 have traded places, so cell (2, 3) holds the tile from
    // column 0, row 1, which is index 0 + 1 * 3 = 3.
    EXPECT_EQ(grid.GetTile(0, 0), grid.Tiles()[2].get());
    EXPECT_EQ(grid.GetTile(2, 3), grid.Tiles()[0 + 1 * 3].get());
    EXPECT_EQ(grid.GetTile(1, 1), grid.Tiles()[1 + 3 * 3].get());
    EXPECT_EQ(grid.GetTile(-1, 0), nullptr);
    EXPECT_EQ(grid.GetTile(0, -1), nullptr);
    EXPECT_EQ(grid.GetTile(grid.Width(), 0), nullptr);
    EXPECT_EQ(grid.GetTile(0, grid.Height()), nullptr);
    // A cell rewritten from outside is found at once.
    grid.Tiles()[0]->SetCurrentPosition({1, 2});
    // Tile 7 was never moved and still claims (1, 2) too, so the lookup must return tile 0 ahead
    // of it. A cached cell map would also have to notice this direct write.
    EXPECT_EQ(grid.GetTile(1, 2), grid.Tiles()[0].get());
}

TEST_F(TilesGridTest, IsInsideTileTruncatesTowardZeroAtTheEdges) {
    Make(4, {10, 10}, {2, -1});  // 5 x 5 tiles of 2 x 2, grid spanning x -3..7 and y -6..4
    struct Case { Vector2 p; std::optional<Vector2Int> cell; };
    // The cells agree with column (x + 3) / 2 and row (4 - y) / 2, cut toward zero. At x = -4 that
    // is -0.5, which becomes 0; at -5.01 it is -1.005, which becomes -1 and is refused. The left
    // and top edges therefore accept almost one extra tile, the right and bottom none. Huge values
    // and NaN have to be refused before the conversion, since casting them to int is undefined.
    const Case cases[] = {
        {{-3 + 1, 4 - 1}, Vector2Int(0, 0)},     // centre of (0, 0)
        {{-3 - 1, 4 - 1}, Vector2Int(0, 0)},     // half a tile left of the grid: still column 0
        {{-3 - 1.99f, 4 - 1}, Vector2Int(0, 0)}, // almost a tile left
        {{-3 - 2.01f, 4 - 1}, std::nullopt},     // more than a tile left
        {{-3 + 1, 4 + 1}, Vector2Int(0, 0)},     // half a tile above: still row 0
        {{-3 + 1, 4 + 2.5f}, std::nullopt},
        {{7 + 1, 4 - 1}, std::nullopt},          // half a tile right of the grid
        {{7 - 0.01f, -6 + 0.01f}, Vector2Int(4, 4)},
        {{7 - 0.01f, -6 - 0.01f}, std::nullopt}, // just below the bottom
        {{3.99f, 0.01f}, Vector2Int(3, 1)},
        {{4.0f, 0.0f}, Vector2Int(3, 2)},
        {{1e30f, 0}, std::nullopt},
        {{-1e30f, 0}, std::nullopt},
        {{std::nanf(""), 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = grid.IsInsideTile(c.p);
        EXPECT_EQ(got.has_value(), c.cell.has_value()) << c.p.x << ", " << c.p.y;
        if (got && c.cell) {
            EXPECT_EQ(*got, *c.cell) << c.p.x << ", " << c.p.y;
        }
    }
}

TEST_F(TilesGridTest, SolvingProgressCountsJoinsInRowZeroAndColumnZero) {
    Make(1);  // 2 x 3: one column pair and two row pairs
    struct Case { std::vector<int> cols, rows; float progress; bool complete; };
    // Each list gives destinations, not the order on screen: rows {1, 2, 0} send row 0 to 1, row 1
    // to 2 and row 2 to 0. That keeps one row join and the column join, 2 of 3.
    const Case cases[] = {
        {{0, 1}, {0, 1, 2}, 1.f, true},
        {{1, 0}, {0, 1, 2}, 2.f / 3, false},
        {{0, 1}, {2, 1, 0}, 1.f / 3, false},  // rows reversed: no row join, the column join stands
        {{1, 0}, {2, 1, 0}, 0.f, false},
        {{0, 1}, {1, 2, 0}, 2.f / 3, false},  // rows 2,0,1 on screen: join 0/1 only
        {{1, 0}, {0, 2, 1}, 0.f, false},      // rows 0,2,1 on screen: no join
    };
    for (const Case& c : cases) {
        Arrange(c.cols, c.rows);
        EXPECT_FLOAT_EQ(grid.SolvingProgress(), c.progress);
        EXPECT_EQ(grid.IsComplete(), c.complete);
        // The horizontal check looks at columns alone, so it holds even for the case with reversed
        // rows, where the picture as a whole is incomplete.
        EXPECT_EQ(grid.IsCompleteHorizontal(), (c.cols == std::vector<int>{0, 1}));
    }
}

TEST_F(TilesGridTest, SwapsExchangeWholeRowsAndColumnsWithoutMovingAnything) {
    Make(6);  // 6 x 6
    const Vector3 before = grid.Tiles()[0]->transform()->localPosition();
    grid.SwapRow(0, 5);
    grid.SwapColumn(0, 3);
    grid.SwapRow(2, 2);
    // Tile 0 goes from (0, 0) to (0, 5) by the row swap, then to (3, 5) by the column swap.
    // Swapping row 2 with itself must change nothing.
    EXPECT_EQ(grid.Tiles()[0]->CurrentPosition(), Vector2Int(3, 5));
    EXPECT_EQ(grid.Tiles()[3 + 5 * 6]->CurrentPosition(), Vector2Int(0, 0));
    EXPECT_EQ(grid.Tiles()[0]->transform()->localPosition(), before);
    EXPECT_TRUE(puzzle_test::IsRowColumnPermutation(grid));
    grid.InitPositions();
    EXPECT_EQ(grid.Tiles()[0]->transform()->localPosition(), grid.GetTargetPosition(3, 5));
}

TEST_F(TilesGridTest, ConcentricRingsBumpTheTilesAroundTheCentre) {
    struct Case { int level; int ring; int tiles; };
    // A ring is a square minus the one inside it: on 10 x 10, ring 1 is 16 - 4 = 12 tiles and ring
    // 5 lies outside, giving an empty sequence. Odd sizes start from a single centre tile. On 2 x
    // 3 the even width and odd height leave two tiles, the middle row.
    const Case cases[] = {{14, 0, 4}, {14, 1, 12}, {14, 4, 36}, {14, 5, 0}, {12, 0, 1}, {12, 1, 8}, {12, 4, 32}, {1, 0, 2}};
    for (const Case& c : cases) {
        grid.DestroyTiles();
        Make(c.level);
        tf::Sequence* ring = grid.GetConcentricSquareTweens(c.ring);
        EXPECT_EQ(ring->entryCount(), c.tiles) << "level " << c.level << " ring " << c.ring;
    }
    // A bump ends where it started.
    grid.DestroyTiles();
    Make(0);
    Tile* t = grid.Tiles()[0].get();
    const Vector3 rest = t->transform()->localPosition();
    tf::TweenHandle bump = grid.GetConcentricSquareTweens(0);
    // The first run stops in the middle of the bump; the second brings the total to 0.65 s, by
    // which time it must be over.
    runner->RunFor(0.25f);
    EXPECT_NE(t->transform()->localPosition(), rest);
    runner->RunFor(0.4f);
    EXPECT_FALSE(bump.IsActive());
    EXPECT_EQ(t->transform()->localPosition(), rest);
    EXPECT_EQ(t->transform()->localScale(), tf::Vec3::one);
}

TEST_F(TilesGridTest, DestroyTilesEmptiesTheGridForTheNextPicture) {
    grid.DestroyTiles();  // nothing to do
    EXPECT_TRUE(grid.Tiles().empty());
    Make(3);
    // The reference is kept to watch the object itself: the grid's list empties at once, while the
    // tile is checked only after a frame has run.
    tf::Ref<Tile> first = grid.Tiles()[0];
    grid.DestroyTiles();
    EXPECT_TRUE(grid.Tiles().empty());
    EXPECT_EQ(grid.GetTile(0, 0), nullptr);
    runner->Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(parent->childCount(), 0);
    // Going from 20 tiles to 4 shows that nothing of the larger grid remains in the list or the
    // lookup.
    Make(0);
    EXPECT_EQ(grid.Tiles().size(), 4u);
    EXPECT_EQ(grid.GetTile(1, 1), grid.Tiles()[3].get());
}

TEST_F(TilesGridTest, ExplodeThrowsTheTilesApartAndCallsBackAfterOneSecond) {
    Make(4);
    std::vector<Vector3> before;
    for (const auto& t : grid.Tiles()) before.push_back(t->transform()->position());
    bool done = false;
    auto* host = tf::GameObject::Create("Host")->AddComponent<tf::Behaviour>();
    // The bodies are checked below without a frame in between, so Explode must release them before
    // its first wait.
    host->StartCoroutine(grid.Explode([&] { done = true; }));
    for (const auto& t : grid.Tiles()) {
        EXPECT_FALSE(t->RigidBody()->isKinematic());
        EXPECT_TRUE(t->RigidBody()->useGravity());
    }
    // Runs of 0.9 s and then 0.2 s bracket the one-second callback without depending on the exact
    // frame it falls in.
    runner->RunFor(0.9f);
    EXPECT_FALSE(done);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_GT(glm::distance(grid.Tiles()[i]->transform()->position(), before[i]), 0.1f) << "tile " << i;
    // Thrown apart: opposite corners are further from each other than they were.
    const float spread = glm::distance(grid.Tiles()[0]->transform()->position(), grid.Tiles()[24]->transform()->position());
    EXPECT_GT(spread, glm::distance(before[0], before[24]) + 1.f);
    runner->RunFor(0.2f);
    EXPECT_TRUE(done);
    EXPECT_EQ(grid.Tiles().size(), before.size());  // still there until DestroyTiles
}

}  // namespace
