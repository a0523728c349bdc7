// TilesGrid: the model of one puzzle picture cut into a grid of tiles. It sizes the grid by puzzle
// level, lays the tiles out in the back plane's local space, scrambles them, maps positions to cells,
// finds tiles by cell and tells whether the picture is whole. Owned by the TilePuzzle and reused for
// every picture; it creates and destroys the tile objects.
//
// Cells: x is the column from the left, y the row from the top. The centre of cell (x, y) is
// (LeftTop.x + TileSize.x * x, LeftTop.y - TileSize.y * y, 0): row 0 is the top row.
// Tiles() is in creation order (row by row from the top, left to right), so entry i belongs at
// (i mod Width, i div Width). Only whole rows and columns ever move: the tile that belongs at (cx, cy)
// sits at (sigma(cx), tau(cy)), so row 0 shows the column order and column 0 the row order.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tf {
class Material;
class Sequence;
class Transform;
class Tween;
}  // namespace tf

namespace Game::Scripts::TilePuzzle {

class Tile;

class TilesGrid {
public:
    static constexpr int kMaxLevel = 14;

    TilesGrid();
    ~TilesGrid();
    TilesGrid(const TilesGrid&) = delete;
    TilesGrid& operator=(const TilesGrid&) = delete;

    // (columns, rows) of a puzzle level; levels outside 0..14 are clamped.
    static tf::Vector2Int PartitionByLevel(int level);

    // Sizes the grid and creates one tile per cell in the solved arrangement (no scramble; earlier
    // tiles are not removed: call DestroyTiles first).
    void Setup(int level, bool puzzleEnabled, tf::Transform* parent, tf::Vector2 offset, tf::Vector2 gameBounds,
               float pictureAspect, tf::Rect textureRect, std::shared_ptr<tf::Material> tileFaceMaterial,
               std::shared_ptr<tf::Material> tileMaterial);

    // Exchanges rows and columns until no two neighbouring rows and no two neighbouring columns are in
    // their correct order. Draws from the engine's global random stream.
    void Shuffle();
    // Level 0: the fixed arrangement with both columns and both rows exchanged; else Shuffle().
    void Shuffle(int level);
    void InitPositions();

    tf::Vector3 GetTargetPosition(int cellX, int cellY) const;
    tf::Vector3 GetTargetPosition(tf::Vector2Int cell) const { return GetTargetPosition(cell.x, cell.y); }
    // The cell a local position falls in. Truncates toward zero, so less than a tile beyond the left
    // or top edge still gives column or row 0.
    std::optional<tf::Vector2Int> IsInsideTile(tf::Vector2 pos) const;
    std::optional<tf::Vector2Int> IsInsideTile(float x, float y) const { return IsInsideTile(tf::Vector2(x, y)); }
    // The tile whose current cell is (x, y); null outside the grid.
    Tile* GetTile(int x, int y) const;
    Tile* GetTile(tf::Vector2Int cell) const { return GetTile(cell.x, cell.y); }

    void SwapRow(int row1, int row2);
    void SwapColumn(int col1, int col2);

    bool IsComplete() const;
    bool IsCompleteHorizontal() const;
    bool IsCompleteVertical() const;
    // Fraction of the neighbouring row pairs and column pairs that are correctly joined.
    float SolvingProgress() const;

    // Throws every tile apart with physics, waits 1 s, then calls back; the tiles stay until
    // DestroyTiles.
    tf::Routine Explode(std::function<void()> onComplete);
    // One sequence that bumps every tile on ring `level` around the grid's centre.
    tf::Sequence* GetConcentricSquareTweens(int level);
    void DestroyTiles();

    // Local centre of the picture.
    tf::Vector2 Center() const;

    tf::Vector2 Offset() const { return _offset; }
    tf::Rect SourceRect() const { return _sourceRect; }
    tf::Vector2 LeftTop() const { return _leftTop; }
    tf::Vector2 TileSize() const { return _tileSize; }
    tf::Vector2 GameBounds() const { return _gameBounds; }
    tf::Vector2 PictureBounds() const { return _pictureBounds; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The tiles in creation order; an entry is empty only if its object was destroyed from outside.
    const std::vector<tf::Ref<Tile>>& Tiles() const { return _tiles; }
    tf::Transform* Parent() const;

    // A tile's cell changed: the cell lookup is rebuilt on the next GetTile.
    void MarkCellsChanged() { _cellsDirty = true; }

private:
    void RebuildCells() const;

    tf::Vector2 _offset{0};
    tf::Rect _sourceRect;
    tf::Vector2 _leftTop{0};
    tf::Vector2 _tileSize{0};
    tf::Vector2 _gameBounds{0};
    tf::Vector2 _pictureBounds{0};
    int _width = 0;
    int _height = 0;
    std::vector<tf::Ref<Tile>> _tiles;
    float _pictureAspect = 0;
    tf::Ref<tf::Transform> _parent;

    // Cell -> index in _tiles of the first tile at that cell (-1: none), rebuilt lazily after cells
    // change.
    mutable std::vector<int> _cells;
    mutable bool _cellsDirty = true;
};

}  // namespace Game::Scripts::TilePuzzle
