// ConnectionTracker: a snapshot of the grid's arrangement that lists its connections (correct joins
// between neighbouring columns or rows) and compares two snapshots. A connection is named by the correct
// index of its left (or upper) side, so a join keeps its name when a drag moves it elsewhere.
// Only row 0 and column 0 are read: whole rows and columns move, so they tell everything.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Game::Scripts::TilePuzzle {

class TilesGrid;

class ConnectionTracker {
public:
    explicit ConnectionTracker(const TilesGrid& grid);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Entry x + y * Width: the correct position of the tile that sat at (x, y); (-1, -1) for a cell
    // that held no tile.
    const std::vector<tf::Vector2Int>& CorrectPositions() const { return correctPositions_; }
    tf::Vector2Int GetCorrectPosition(int currentX, int currentY) const;

    // Correct column indices c whose join c | c+1 is present in row 0, left to right.
    std::vector<int> GetHorizontalConnections() const;
    // Correct row indices r whose join r / r+1 is present in column 0, top to bottom.
    std::vector<int> GetVerticalConnections() const;
    // This tracker's connections that `current` lacks, in this tracker's order.
    std::vector<int> GetHorizontalDiff(const ConnectionTracker& current) const;
    std::vector<int> GetVerticalDiff(const ConnectionTracker& current) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<tf::Vector2Int> correctPositions_;
};

}  // namespace Game::Scripts::TilePuzzle
