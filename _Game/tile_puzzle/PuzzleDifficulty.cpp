#include "_Game/tile_puzzle/PuzzleDifficulty.h"

#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilesGrid.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace Game::Scripts::TilePuzzle {

namespace {

constexpr int kMax = PuzzleDifficulty::kMaxLines;

// A permutation of up to 16 lines, four bits a line, position 0 lowest.
using Packed = std::uint64_t;

int At(Packed p, int i) { return static_cast<int>((p >> (4 * i)) & 0xF); }

// The block of positions [a, b] taken out and put back so that it starts at `to` of what is left.
Packed Moved(Packed p, int n, int a, int b, int to) {
    std::array<int, kMax> rest{};
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (i < a || i > b) rest[static_cast<std::size_t>(k++)] = At(p, i);
    Packed out = 0;
    int pos = 0;
    auto put = [&](int v) { out |= static_cast<Packed>(v) << (4 * pos++); };
    for (int i = 0; i < to; ++i) put(rest[static_cast<std::size_t>(i)]);
    for (int i = a; i <= b; ++i) put(At(p, i));
    for (int i = to; i < k; ++i) put(rest[static_cast<std::size_t>(i)]);
    return out;
}

// Calls `visit` with every move that puts a block right after its predecessor or right before its
// successor (the moves some shortest solution keeps to).
template <class F>
void CanonicalMoves(Packed p, int n, F&& visit) {
    std::array<int, kMax> position{};
    for (int i = 0; i < n; ++i) position[static_cast<std::size_t>(At(p, i))] = i;
    for (int a = 0; a < n;) {
        int b = a;
        while (b + 1 < n && At(p, b + 1) == At(p, b) + 1) ++b;
        const int len = b - a + 1;
        const int first = At(p, a), last = At(p, b);
        if (first > 0) {  // after the line that belongs before it (the end of its block)
            const int r = position[static_cast<std::size_t>(first - 1)];
            visit(Moved(p, n, a, b, r < a ? r + 1 : r + 1 - len));
        }
        if (last < n - 1) {  // before the line that belongs after it (the start of its block)
            const int r = position[static_cast<std::size_t>(last + 1)];
            visit(Moved(p, n, a, b, r < a ? r : r - len));
        }
        a = b + 1;
    }
}

}  // namespace

int PuzzleDifficulty::MinimumMoves(const std::vector<int>& order) {
    const int n = static_cast<int>(order.size());
    if (n > kMax) return -1;
    std::array<bool, kMax> seen{};
    for (int v : order) {
        if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)]) return -1;
        seen[static_cast<std::size_t>(v)] = true;
    }
    // Each fused block counts as one line: keep the first line of every block, ranked among them.
    std::vector<int> heads;
    for (int i = 0; i < n; ++i)
        if (i == 0 || order[static_cast<std::size_t>(i)] != order[static_cast<std::size_t>(i - 1)] + 1)
            heads.push_back(order[static_cast<std::size_t>(i)]);
    const int m = static_cast<int>(heads.size());
    if (m <= 1) return 0;
    std::vector<int> sorted = heads;
    std::sort(sorted.begin(), sorted.end());
    Packed start = 0, goal = 0;
    for (int i = 0; i < m; ++i) {
        const auto rank = std::lower_bound(sorted.begin(), sorted.end(), heads[static_cast<std::size_t>(i)]) - sorted.begin();
        start |= static_cast<Packed>(rank) << (4 * i);
        goal |= static_cast<Packed>(i) << (4 * i);
    }
    // Breadth first, a level at a time. m - 1 moves always do (one block at a time into place).
    std::unordered_set<Packed> visited{start};
    std::vector<Packed> level{start}, next;
    for (int depth = 1; depth < m; ++depth) {
        next.clear();
        bool found = false;
        for (Packed p : level) {
            CanonicalMoves(p, m, [&](Packed q) {
                if (q == goal) found = true;
                if (visited.insert(q).second) next.push_back(q);
            });
            if (found) return depth;
        }
        level.swap(next);
    }
    return m - 1;
}

bool PuzzleDifficulty::RowOrder(const TilesGrid& grid, std::vector<int>& out) {
    out.clear();
    for (int y = 0; y < grid.Height(); ++y) {
        const Tile* t = grid.GetTile(0, y);
        if (!t) return false;
        out.push_back(t->CorrectPosition().y);
    }
    return true;
}

bool PuzzleDifficulty::ColumnOrder(const TilesGrid& grid, std::vector<int>& out) {
    out.clear();
    for (int x = 0; x < grid.Width(); ++x) {
        const Tile* t = grid.GetTile(x, 0);
        if (!t) return false;
        out.push_back(t->CorrectPosition().x);
    }
    return true;
}

int PuzzleDifficulty::MinimumDrags(const TilesGrid& grid) {
    if (grid.Width() <= 0 || grid.Height() <= 0) return 0;
    std::vector<int> rows, cols;
    if (!RowOrder(grid, rows) || !ColumnOrder(grid, cols)) return -1;
    const int r = MinimumMoves(rows), c = MinimumMoves(cols);
    return r < 0 || c < 0 ? -1 : r + c;
}

void PuzzleDifficulty::BlockAt(const std::vector<int>& order, int at, int& first, int& last) {
    const int n = static_cast<int>(order.size());
    first = last = std::clamp(at, 0, std::max(n - 1, 0));
    while (last + 1 < n && order[static_cast<std::size_t>(last + 1)] == order[static_cast<std::size_t>(last)] + 1) ++last;
    while (first > 0 && order[static_cast<std::size_t>(first)] == order[static_cast<std::size_t>(first - 1)] + 1) --first;
}

void PuzzleDifficulty::MoveBlock(std::vector<int>& order, int at, int shift) {
    const int n = static_cast<int>(order.size());
    if (n < 2) return;
    int a = 0, b = 0;
    BlockAt(order, at, a, b);
    const int to = std::clamp(a + shift, 0, n - (b - a + 1));
    if (to == a) return;
    std::vector<int> block(order.begin() + a, order.begin() + b + 1);
    order.erase(order.begin() + a, order.begin() + b + 1);
    order.insert(order.begin() + to, block.begin(), block.end());
}

}  // namespace Game::Scripts::TilePuzzle
