/*
 * Builds a picture puzzle as a grid of tile objects, scrambles it by exchanging whole rows and
 * columns, and judges how much of it is joined again. Setup fixes the cell counts, tile size and
 * top-left anchor that the position methods later rely on, so it has to run before them. Each tile
 * carries its own current cell, while a lazily rebuilt table maps cells back to indices in the
 * tile list. Whatever changes cells or the list must either update that table in step or mark it
 * stale. Because rows and columns move whole, the scramble and the completion checks look at just
 * the first row and first column.
 */
#include "_Game/tile_puzzle/TilesGrid.h"

#include "_Game/tile_puzzle/Tile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <array>
#include <cmath>
#include <utility>

namespace Game::Scripts::TilePuzzle {

using tf::Vector2;
using tf::Vector2Int;
using tf::Vector3;

namespace {
// Columns x rows of each puzzle level: uneven up to level 3, then alternately square and one taller.
constexpr std::array<Vector2Int, TilesGrid::kMaxLevel + 1> kPartition = {{
    {2, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 6}, {6, 7}, {7, 7}, {7, 8}, {8, 8}, {8, 9}, {9, 9}, {9, 10},
    {10, 10},
}};
}  // namespace

TilesGrid::TilesGrid() = default;
TilesGrid::~TilesGrid() = default;

Vector2Int TilesGrid::PartitionByLevel(int level) {
    if (level < 0) level = 0;
    if (level > kMaxLevel) level = kMaxLevel;
    return kPartition[static_cast<std::size_t>(level)];
}

tf::Transform* TilesGrid::Parent() const { return _parent.get(); }

void TilesGrid::Setup(int level, bool puzzleEnabled, tf::Transform* parent, Vector2 offset, Vector2 gameBounds,
                      float pictureAspect, tf::Rect textureRect, std::shared_ptr<tf::Material> tileFaceMaterial,
                      std::shared_ptr<tf::Material> tileMaterial) {
    _parent = parent;
    _sourceRect = textureRect;
    _gameBounds = gameBounds;
    _pictureAspect = pictureAspect;

    const Vector2Int size = PartitionByLevel(level);
    _width = size.x;
    _height = size.y;
    _offset = offset;

    // Bounds or proportions of zero (or not numbers) would put every tile at infinity.
    if (!(pictureAspect > 0) || !(gameBounds.x > 0) || !(gameBounds.y > 0) || !std::isfinite(pictureAspect)) {
        tf::Log::Errorf("[TilePuzzle] the puzzle area {}x{} with picture aspect {} cannot hold tiles; no tiles made",
                        gameBounds.x, gameBounds.y, pictureAspect);
        _pictureBounds = _tileSize = _leftTop = Vector2(0);
        // The cell counts have already changed above, so a table of the old size must not be
        // indexed with them.
        _cellsDirty = true;
        return;
    }

    // Fits the largest picture of the given aspect inside the bounds. Bounds 6x4 with aspect 1
    // give width min(6, 4) = 4 and height 4; bounds 4x6 also give 4x4, limited by the width this
    // time.
    _pictureBounds.x = gameBounds.x < gameBounds.y * pictureAspect ? gameBounds.x : gameBounds.y * pictureAspect;
    _pictureBounds.y = _pictureBounds.x / pictureAspect;
    // Level 1 has 2 columns and 3 rows, so a 4x6 picture gets 2x2 tiles. With bounds 4x6 and no
    // offset, the centre of the first tile is then (0 + 1 - 2, 0 + 3 - 1) = (-1, 2).
    _tileSize = {_pictureBounds.x / static_cast<float>(_width), _pictureBounds.y / static_cast<float>(_height)};
    // Anchored to the top-left corner of the game bounds (equal to the picture's in the game).
    _leftTop = {offset.x + _tileSize.x / 2 - gameBounds.x / 2, offset.y + gameBounds.y / 2 - _tileSize.y / 2};

    _tiles.reserve(_tiles.size() + static_cast<std::size_t>(_width * _height));
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            tf::GameObject* object = tf::GameObject::Create("New Game Object", parent ? parent->gameObject()->scene() : nullptr);
            if (parent) object->SetLayer(parent->gameObject()->layer());
            Tile* tile = Tile::AddTo(*object);
            auto* body = object->AddComponent<tf::Rigidbody>();
            body->SetUseGravity(false);
            // The body stays kinematic, so physics does not move the tile until Explode releases
            // it.
            body->SetIsKinematic(true);
            tile->SetRigidBody(body);
            tile->SetFaceMaterial(tileFaceMaterial);
            tile->SetMaterial(tileMaterial);
            tile->SetEnabled(puzzleEnabled);
            tile->SetGrid(this);
            tile->SetCorrectPosition({x, y});
            tile->SetCurrentPosition({x, y});
            tile->CreateMesh(false);
            object->SetName(fmt::format("tile_{}_{}", x, y));
            object->transform()->SetParent(parent, false);
            _tiles.emplace_back(tile);
        }
    }
    // The list and perhaps the cell counts have changed, so the next GetTile must rebuild the
    // table before reading it.
    _cellsDirty = true;
}

// Rows first, then columns. Each pass scans for a correctly joined pair, breaks it with a random
// exchange and starts again from the beginning, since the exchange may have joined a pair already
// passed. The number of rounds is therefore random.
void TilesGrid::Shuffle() {
    int r = 0;
    while (r < _height - 1) {
        Tile* a = GetTile(0, r);
        Tile* b = GetTile(0, r + 1);
        if (a && b && a->IsDownSideNeighbor(*b)) {
            int r2;
            // Draws again until the partner differs, as exchanging a row with itself would change
            // nothing. The loop condition guarantees at least two rows here, so another one
            // exists.
            do r2 = tf::Random::Range(0, _height);
            while (r2 == r);
            SwapRow(r, r2);
            r = 0;
        } else {
            ++r;
        }
    }
    // Column exchanges keep the order of the rows, so the rows stay scrambled.
    int c = 0;
    while (c < _width - 1) {
        Tile* a = GetTile(c, 0);
        Tile* b = GetTile(c + 1, 0);
        if (a && b && a->IsRightSideNeighbor(*b)) {
            int c2;
            do c2 = tf::Random::Range(0, _width);
            while (c2 == c);
            SwapColumn(c, c2);
            c = 0;
        } else {
            ++c;
        }
    }
}

void TilesGrid::Shuffle(int level) {
    if (level == 0) {
        SwapColumn(0, 1);
        SwapRow(0, 1);
    } else {
        Shuffle();
    }
}

void TilesGrid::InitPositions() {
    for (const auto& ref : _tiles)
        if (Tile* tile = ref.get()) tile->ResetPosition();
}

// Plain arithmetic with no range check: a cell outside the grid gives a point beyond the picture.
// With anchor (-1, 2) and 2x2 tiles, cell (1, 2) lies at (-1 + 2, 2 - 4) = (1, -2).
Vector3 TilesGrid::GetTargetPosition(int cellX, int cellY) const {
    return {_leftTop.x + _tileSize.x * static_cast<float>(cellX), _leftTop.y - _tileSize.y * static_cast<float>(cellY), 0};
}

std::optional<Vector2Int> TilesGrid::IsInsideTile(Vector2 pos) const {
    // Scales the distance from the left edge to columns, and below from the top edge to rows. For
    // bounds 4x6, 2x3 cells and no offset, (1, -2) gives 3 / 4 * 2 = 1.5 and 5 / 6 * 3 = 2.5,
    // hence cell (1, 2). This divides the game bounds, not the picture bounds, so it matches the
    // tiles only while the two are equal.
    const float fx = (pos.x - (_offset.x - _gameBounds.x / 2)) / _gameBounds.x * static_cast<float>(_width);
    const float fy = -(pos.y - (_gameBounds.y / 2 + _offset.y)) / _gameBounds.y * static_cast<float>(_height);
    // Truncation toward zero lands in 0..n-1 exactly when the value lies in (-1, n); testing the range
    // first also keeps huge values and NaN away from the conversion.
    if (!(fx > -1.f && fx < static_cast<float>(_width)) || !(fy > -1.f && fy < static_cast<float>(_height)))
        return std::nullopt;
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    if (x < 0 || x >= _width || y < 0 || y >= _height) return std::nullopt;
    return Vector2Int(x, y);
}

void TilesGrid::RebuildCells() const {
    _cells.assign(static_cast<std::size_t>(_width * _height), -1);
    // Walk backwards so that the first tile in list order wins a shared cell.
    for (int i = static_cast<int>(_tiles.size()) - 1; i >= 0; --i) {
        const Tile* tile = _tiles[static_cast<std::size_t>(i)].get();
        if (!tile) continue;
        const Vector2Int c = tile->CurrentPosition();
        // A tile placed outside the grid gets no entry; its index would fall outside the table or
        // into another row.
        if (c.x < 0 || c.x >= _width || c.y < 0 || c.y >= _height) continue;
        _cells[static_cast<std::size_t>(c.x + c.y * _width)] = i;
    }
    _cellsDirty = false;
}

Tile* TilesGrid::GetTile(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return nullptr;
    // Rebuilding inside a const method works because the table and its flag are mutable.
    if (_cellsDirty) RebuildCells();
    const int index = _cells[static_cast<std::size_t>(x + y * _width)];
    // Null also results when no tile claims the cell or the tile's object is gone.
    return index < 0 ? nullptr : _tiles[static_cast<std::size_t>(index)].get();
}

void TilesGrid::SwapRow(int row1, int row2) {
    for (int c = 0; c < _width; ++c) {
        // These lookups also refresh a stale table, so the direct exchange of entries below works
        // on current data.
        Tile* t1 = GetTile(c, row1);
        Tile* t2 = GetTile(c, row2);
        // The lookup is swapped along with the cells, so the scramble never rebuilds it.
        if (t1) t1->_currentPosition = {c, row2};
        if (t2) t2->_currentPosition = {c, row1};
        // Entries can be exchanged only if both rows exist; otherwise the table is marked stale
        // and rebuilt from the tiles' own cells.
        if (row1 >= 0 && row1 < _height && row2 >= 0 && row2 < _height)
            std::swap(_cells[static_cast<std::size_t>(c + row1 * _width)], _cells[static_cast<std::size_t>(c + row2 * _width)]);
        else
            _cellsDirty = true;
    }
}

// The counterpart of SwapRow: the row stays fixed and the two column entries trade places.
void TilesGrid::SwapColumn(int col1, int col2) {
    for (int r = 0; r < _height; ++r) {
        Tile* t1 = GetTile(col1, r);
        Tile* t2 = GetTile(col2, r);
        if (t1) t1->_currentPosition = {col2, r};
        if (t2) t2->_currentPosition = {col1, r};
        if (col1 >= 0 && col1 < _width && col2 >= 0 && col2 < _width)
            std::swap(_cells[static_cast<std::size_t>(col1 + r * _width)], _cells[static_cast<std::size_t>(col2 + r * _width)]);
        else
            _cellsDirty = true;
    }
}

// A missing tile counts as not joined. A single column has no pairs to check and passes.
bool TilesGrid::IsCompleteHorizontal() const {
    for (int c = 0; c < _width - 1; ++c) {
        const Tile* a = GetTile(c, 0);
        const Tile* b = GetTile(c + 1, 0);
        if (!a || !b || !a->IsRightSideNeighbor(*b)) return false;
    }
    return true;
}

bool TilesGrid::IsCompleteVertical() const {
    for (int r = 0; r < _height - 1; ++r) {
        const Tile* a = GetTile(0, r);
        const Tile* b = GetTile(0, r + 1);
        if (!a || !b || !a->IsDownSideNeighbor(*b)) return false;
    }
    return true;
}

bool TilesGrid::IsComplete() const { return IsCompleteHorizontal() && IsCompleteVertical(); }

// Counts joins along the first column and first row. A 4x5 grid has 3 + 4 = 7 pairs, so three
// joins give 3 / 7, about 0.43.
float TilesGrid::SolvingProgress() const {
    const int pairs = _width + _height - 2;
    // A 1x1 grid has no pairs, and the division below would be by zero.
    if (pairs <= 0) return 0;
    int joins = 0;
    for (int r = 0; r < _height - 1; ++r) {
        const Tile* a = GetTile(0, r);
        const Tile* b = GetTile(0, r + 1);
        if (a && b && a->IsDownSideNeighbor(*b)) ++joins;
    }
    for (int c = 0; c < _width - 1; ++c) {
        const Tile* a = GetTile(c, 0);
        const Tile* b = GetTile(c + 1, 0);
        if (a && b && a->IsRightSideNeighbor(*b)) ++joins;
    }
    return static_cast<float>(joins) / static_cast<float>(pairs);
}

tf::Routine TilesGrid::Explode(std::function<void()> onComplete) {
    const Vector3 centre = _parent ? _parent->position() : tf::Vec3::zero;
    for (const auto& ref : _tiles) {
        Tile* tile = ref.get();
        if (!tile) continue;
        tf::Rigidbody* body = tile->RigidBody();
        if (!body) continue;
        // Must come before the impulses, because a kinematic body does not respond to forces.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->AddExplosionForce(5, centre, 100, 0.5f, tf::ForceMode::Impulse);
        // Mostly a spin in the picture's plane, so the pieces keep their faces to the camera.
        const Vector3 r = tf::Random::insideUnitSphere();
        body->AddTorque(Vector3(r.x * 0.6f, r.y * 0.6f, r.z * 5.f), tf::ForceMode::Impulse);
    }
    co_await tf::Wait::Seconds(1);
    // The callback was taken by value, so the coroutine still holds it after the wait; no grid
    // member is touched from here on.
    if (onComplete) onComplete();
}

tf::Sequence* TilesGrid::GetConcentricSquareTweens(int level) {
    const int h = _height / 2;
    const int w = _width / 2;
    // The parity term gives odd sizes a single middle line and even sizes two. At level 0, height
    // 5 gives rows 2 to 2 and height 4 gives rows 1 to 2; each further level widens the range by
    // one on both sides.
    const int rowMin = h - level - 1 + _height % 2;
    const int rowMax = h + level;
    const int colMin = w - level - 1 + _width % 2;
    const int colMax = w + level;
    tf::Sequence* sequence = tf::Tweens::NewSequence();
    for (int r = 0; r < _height; ++r) {
        if (r < rowMin || r > rowMax) continue;
        for (int c = 0; c < _width; ++c) {
            if (c < colMin || c > colMax) continue;
            // Keeps only the border of the square. Where the square reaches past the grid, just
            // the part of its border inside is bumped, and a large enough level gives an empty
            // sequence.
            if (r != rowMin && r != rowMax && c != colMin && c != colMax) continue;
            // Everything is inserted at time 0, so the whole ring bumps together.
            if (Tile* tile = GetTile(c, r)) sequence->Insert(0, tile->Bump());
        }
    }
    return sequence;
}

void TilesGrid::DestroyTiles() {
    if (_tiles.empty()) return;
    for (const auto& ref : _tiles)
        if (Tile* tile = ref.get()) tile->DestroyTile();
    _tiles.clear();
    // The table holds indices into the list just emptied, so using it again would read past the
    // end.
    _cellsDirty = true;
}

// Steps back half a tile from the first tile's centre to the picture's corner, then half a picture
// inward. Anchor (-1, 2), 2x2 tiles and a 4x6 picture give (-1 - 1 + 2, 2 + 1 - 3) = (0, 0).
Vector2 TilesGrid::Center() const {
    return {_leftTop.x - _tileSize.x / 2 + _pictureBounds.x / 2, _leftTop.y + _tileSize.y / 2 - _pictureBounds.y / 2};
}

}  // namespace Game::Scripts::TilePuzzle
