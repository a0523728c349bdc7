// PuzzleDifficulty: the fewest drags that solve a scramble, as the puzzle's rules make them. Rows and
// columns never affect each other, so the count is the sum of the two axes. On one axis a drag takes
// the whole fused block around the touched line (the longest run already joined in correct order) and
// puts it at any other index; a block is never torn apart. That is sorting by block moves, which has
// no closed form in general (the problem is NP-hard), so the count comes from a breadth-first search.
// The search stays small because two facts cut it down: fused blocks count as one line, and some
// shortest solution only ever moves a block right after the line that belongs before it or right
// before the one that belongs after it (at most two moves per block). Ten lines take well under a
// millisecond.
//   int fewest = PuzzleDifficulty::MinimumDrags(puzzle.Grid());
//   int rows = PuzzleDifficulty::MinimumMoves({2, 0, 3, 1});   // order[p]: correct index of the line at p
#pragma once

#include <vector>

namespace Game::Scripts::TilePuzzle {

class TilesGrid;

struct PuzzleDifficulty {
    // Lines per axis the exact search takes (the largest grid is 10 x 10).
    static constexpr int kMaxLines = 16;

    // The fewest block moves that sort `order`, a permutation of 0..n-1 (order[p] is the correct index of
    // the line at position p). -1 when `order` is not a permutation or has more than kMaxLines lines.
    static int MinimumMoves(const std::vector<int>& order);
    // The fewest drags that solve the grid as it stands (rows plus columns); 0 for an empty grid, -1 when
    // the grid is not a row and column permutation (a tile missing).
    static int MinimumDrags(const TilesGrid& grid);

    // The current order of the grid's rows (correct row of each position, from the top) and columns.
    static bool RowOrder(const TilesGrid& grid, std::vector<int>& out);
    static bool ColumnOrder(const TilesGrid& grid, std::vector<int>& out);

    // The maximal fused block around position `at`: [first, last], inclusive.
    static void BlockAt(const std::vector<int>& order, int at, int& first, int& last);
    // Moves the block around position `at` by `shift` positions (clamped to the ends), as a drag does.
    static void MoveBlock(std::vector<int>& order, int at, int shift);
};

}  // namespace Game::Scripts::TilePuzzle
