// PuzzleDifficulty: the fewest drags of a scramble against a breadth-first search over every drag the
// puzzle allows (the fused block around any line moved to any index), on every arrangement of small
// grids; and on a real dealt grid.
#include "_Game/tile_puzzle/PuzzleDifficulty.h"
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <set>

namespace {

using Game::Scripts::TilePuzzle::PuzzleDifficulty;
using Game::Scripts::TilePuzzle::Tile;
using Game::Scripts::TilePuzzle::TilesGrid;
using Order = std::vector<int>;

// Every arrangement one drag of one axis reaches, written independently of the search under test.
std::set<Order> OneDrag(const Order& order) {
    std::set<Order> out;
    const int n = static_cast<int>(order.size());
    for (int a = 0; a < n;) {
        int b = a;
        while (b + 1 < n && order[static_cast<std::size_t>(b + 1)] == order[static_cast<std::size_t>(b)] + 1) ++b;
        Order rest;
        for (int i = 0; i < n; ++i)
            if (i < a || i > b) rest.push_back(order[static_cast<std::size_t>(i)]);
        for (int to = 0; to <= static_cast<int>(rest.size()); ++to) {
            Order next = rest;
            next.insert(next.begin() + to, order.begin() + a, order.begin() + b + 1);
            if (next != order) out.insert(next);
        }
        a = b + 1;
    }
    return out;
}

std::vector<Order> AllOrders(int n) {
    Order p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), 0);
    std::vector<Order> all;
    do all.push_back(p);
    while (std::next_permutation(p.begin(), p.end()));
    return all;
}

// The distance to the solved order of every order of n lines: the whole graph, searched backwards
// from the solved one.
std::map<Order, int> Distances(int n) {
    std::map<Order, std::vector<Order>> into;
    const auto all = AllOrders(n);
    for (const Order& p : all)
        for (const Order& q : OneDrag(p)) into[q].push_back(p);
    std::map<Order, int> d{{all.front(), 0}};
    std::deque<Order> queue{all.front()};
    while (!queue.empty()) {
        Order q = queue.front();
        queue.pop_front();
        for (const Order& p : into[q])
            if (d.emplace(p, d[q] + 1).second) queue.push_back(p);
    }
    return d;
}

TEST(PuzzleDifficulty, EveryOrderOfUpToSevenLinesMatchesTheSearchOverAllDrags) {
    for (int n = 1; n <= 7; ++n) {
        const auto d = Distances(n);
        ASSERT_EQ(d.size(), AllOrders(n).size()) << n << " lines: some order cannot be solved";
        for (const auto& [order, want] : d) ASSERT_EQ(PuzzleDifficulty::MinimumMoves(order), want) << ::testing::PrintToString(order);
    }
}

// The fewest drags of whole grids: rows and columns searched together, both axes' drags as moves.
TEST(PuzzleDifficulty, EveryScrambleOfGridsUpToFourByFourMatchesTheSearchOverBothAxes) {
    for (int w = 1; w <= 4; ++w)
        for (int h = 1; h <= 4; ++h) {
            using State = std::pair<Order, Order>;  // columns, rows
            Order solvedCols(static_cast<std::size_t>(w)), solvedRows(static_cast<std::size_t>(h));
            std::iota(solvedCols.begin(), solvedCols.end(), 0);
            std::iota(solvedRows.begin(), solvedRows.end(), 0);
            for (const Order& cols : AllOrders(w))
                for (const Order& rows : AllOrders(h)) {
                    const State start{cols, rows}, goal{solvedCols, solvedRows};
                    std::map<State, int> d{{start, 0}};
                    std::deque<State> queue{start};
                    while (!queue.empty() && !d.count(goal)) {
                        State s = queue.front();
                        queue.pop_front();
                        for (const Order& c : OneDrag(s.first))
                            if (d.emplace(State{c, s.second}, d[s] + 1).second) queue.push_back({c, s.second});
                        for (const Order& r : OneDrag(s.second))
                            if (d.emplace(State{s.first, r}, d[s] + 1).second) queue.push_back({s.first, r});
                    }
                    ASSERT_EQ(PuzzleDifficulty::MinimumMoves(cols) + PuzzleDifficulty::MinimumMoves(rows), d.at(goal))
                        << w << "x" << h << " columns " << ::testing::PrintToString(cols) << " rows "
                        << ::testing::PrintToString(rows);
                }
        }
}

// Where moving a single line (not its fused block) would give another count: fused blocks travel as
// one, so the fewest drags can be fewer than the lines out of place.
TEST(PuzzleDifficulty, FusedBlocksTravelAsOneAndBadOrdersAreRefused) {
    struct Case {
        Order order;
        int moves;
    };
    const Case cases[] = {
        {{}, 0}, {{0}, 0}, {{0, 1, 2}, 0}, {{1, 0}, 1},
        {{2, 3, 0, 1}, 1},                      // one block of two moved to the front
        {{2, 4, 0, 3, 1}, 2},                   // 3 after 2, then 0 1 to the front
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 9},    // reversed: nothing ever fuses two at once
        {{1, 3, 5, 7, 9, 0, 2, 4, 6, 8}, 5},
        {{0, 0}, -1}, {{0, 2}, -1}, {{-1, 0}, -1}, {Order(17, 0), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(PuzzleDifficulty::MinimumMoves(c.order), c.moves) << ::testing::PrintToString(c.order);
}

TEST(PuzzleDifficulty, MoveBlockDragsTheWholeFusedBlockAndStopsAtTheEdges) {
    Order o{2, 3, 0, 1, 4};
    PuzzleDifficulty::MoveBlock(o, 3, -2);  // the block 0 1, touched on its second line
    EXPECT_EQ(o, (Order{0, 1, 2, 3, 4}));
    Order p{1, 0, 2};
    PuzzleDifficulty::MoveBlock(p, 0, 9);  // clamped at the end
    EXPECT_EQ(p, (Order{0, 2, 1}));
}

TEST(PuzzleDifficulty, ADealtGridReadsItsRowAndColumnOrders) {
    tf::EngineRunner runner;
    tf::Transform* parent = tf::GameObject::Create("BackPlane")->transform();
    TilesGrid grid;
    grid.Setup(3, true, parent, {0, 0}, {8, 10}, 0.8f, tf::Rect(0, 0, 1, 1), tf::Material::Create("TileFace"),
               tf::Material::Create("TileDepth"));  // 4 x 5
    EXPECT_EQ(PuzzleDifficulty::MinimumDrags(grid), 0);
    const Order cols{1, 3, 0, 2}, rows{4, 2, 3, 0, 1};  // where each correct column and row now sits
    for (const auto& ref : grid.Tiles()) {
        Tile* t = ref.get();
        t->SetCurrentPosition({cols[static_cast<std::size_t>(t->CorrectPosition().x)],
                               rows[static_cast<std::size_t>(t->CorrectPosition().y)]});
    }
    Order c, r;
    ASSERT_TRUE(PuzzleDifficulty::ColumnOrder(grid, c));
    ASSERT_TRUE(PuzzleDifficulty::RowOrder(grid, r));
    EXPECT_EQ(c, (Order{2, 0, 3, 1}));
    EXPECT_EQ(r, (Order{3, 4, 1, 2, 0}));
    EXPECT_EQ(PuzzleDifficulty::MinimumDrags(grid), PuzzleDifficulty::MinimumMoves(c) + PuzzleDifficulty::MinimumMoves(r));
    EXPECT_EQ(PuzzleDifficulty::MinimumDrags(grid), 2 + 2);
}

}  // namespace
