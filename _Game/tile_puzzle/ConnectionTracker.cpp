/*
 * Copies each tile's correct cell into a row-by-row array at construction, so later moves leave
 * the snapshot untouched. Connections are worked out from that array on each call, and the diffs
 * subtract one tracker's list from another's. Direction matters: before.GetHorizontalDiff(after)
 * lists broken joins, after.GetHorizontalDiff(before) lists new ones.
 */
#include "_Game/tile_puzzle/ConnectionTracker.h"

#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilesGrid.h"

#include <algorithm>

namespace Game::Scripts::TilePuzzle {

namespace {
constexpr tf::Vector2Int kNoTile{-1, -1};

std::vector<int> Diff(const std::vector<int>& mine, const std::vector<int>& theirs) {
    std::vector<int> out;
    for (int c : mine)
        if (std::find(theirs.begin(), theirs.end(), c) == theirs.end()) out.push_back(c);
    return out;
}
}  // namespace

ConnectionTracker::ConnectionTracker(const TilesGrid& grid) : width_(grid.Width()), height_(grid.Height()) {
    correctPositions_.assign(static_cast<std::size_t>(std::max(width_ * height_, 0)), kNoTile);
    for (const auto& ref : grid.Tiles()) {
        const Tile* tile = ref.get();
        if (!tile) continue;
        const tf::Vector2Int c = tile->CurrentPosition();
        // Without this check a tile at x = width_ would be written into the first cell of the next
        // row.
        if (c.x < 0 || c.x >= width_ || c.y < 0 || c.y >= height_) continue;
        correctPositions_[static_cast<std::size_t>(c.x + c.y * width_)] = tile->CorrectPosition();
    }
}

tf::Vector2Int ConnectionTracker::GetCorrectPosition(int currentX, int currentY) const {
    const int index = currentX + currentY * width_;
    if (index < 0 || index >= static_cast<int>(correctPositions_.size())) return kNoTile;
    return correctPositions_[static_cast<std::size_t>(index)];
}

std::vector<int> ConnectionTracker::GetHorizontalConnections() const {
    std::vector<int> out;
    for (int x = 0; x < width_ - 1; ++x) {
        const tf::Vector2Int a = GetCorrectPosition(x, 0);
        const tf::Vector2Int b = GetCorrectPosition(x + 1, 0);
        // Correct columns 2, 0, 1, 3 in row 0 give just {0}, for the join 0 | 1. The kNoTile test
        // is needed because an empty left cell has x = -1, which would otherwise seem to join
        // column 0.
        if (a != kNoTile && b.x - 1 == a.x) out.push_back(a.x);
    }
    return out;
}

std::vector<int> ConnectionTracker::GetVerticalConnections() const {
    std::vector<int> out;
    for (int y = 0; y < height_ - 1; ++y) {
        const tf::Vector2Int a = GetCorrectPosition(0, y);
        const tf::Vector2Int b = GetCorrectPosition(0, y + 1);
        // The same empty-cell rule applies here, with y = -1 above row 0.
        if (a != kNoTile && b.y == a.y + 1) out.push_back(a.y);
    }
    return out;
}

std::vector<int> ConnectionTracker::GetHorizontalDiff(const ConnectionTracker& current) const {
    return Diff(GetHorizontalConnections(), current.GetHorizontalConnections());
}

std::vector<int> ConnectionTracker::GetVerticalDiff(const ConnectionTracker& current) const {
    return Diff(GetVerticalConnections(), current.GetVerticalConnections());
}

}  // namespace Game::Scripts::TilePuzzle
