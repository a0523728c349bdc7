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
    sourceRect_ = textureRect;
    gameBounds_ = gameBounds;
    _pictureAspect = pictureAspect;

    const Vector2Int size = PartitionByLevel(level);
    width_ = size.x;
    height_ = size.y;
    offset_ = offset;

    // Bounds or proportions of zero (or not numbers) would put every tile at infinity.
    if (!(pictureAspect > 0) || !(gameBounds.x > 0) || !(gameBounds.y > 0) || !std::isfinite(pictureAspect)) {
        tf::Log::Errorf("[TilePuzzle] the puzzle area {}x{} with picture aspect {} cannot hold tiles; no tiles made",
                        gameBounds.x, gameBounds.y, pictureAspect);
        pictureBounds_ = tileSize_ = leftTop_ = Vector2(0);
        cellsDirty_ = true;
        return;
    }

    pictureBounds_.x = gameBounds.x < gameBounds.y * pictureAspect ? gameBounds.x : gameBounds.y * pictureAspect;
    pictureBounds_.y = pictureBounds_.x / pictureAspect;
    tileSize_ = {pictureBounds_.x / static_cast<float>(width_), pictureBounds_.y / static_cast<float>(height_)};
    // Anchored to the top-left corner of the game bounds (equal to the picture's in the game).
    leftTop_ = {offset.x + tileSize_.x / 2 - gameBounds.x / 2, offset.y + gameBounds.y / 2 - tileSize_.y / 2};

    tiles_.reserve(tiles_.size() + static_cast<std::size_t>(width_ * height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            tf::GameObject* object = tf::GameObject::Create("New Game Object", parent ? parent->gameObject()->scene() : nullptr);
            if (parent) object->SetLayer(parent->gameObject()->layer());
            Tile* tile = Tile::AddTo(*object);
            auto* body = object->AddComponent<tf::Rigidbody>();
            body->SetUseGravity(false);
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
            tiles_.emplace_back(tile);
        }
    }
    cellsDirty_ = true;
}

void TilesGrid::Shuffle() {
    int r = 0;
    while (r < height_ - 1) {
        Tile* a = GetTile(0, r);
        Tile* b = GetTile(0, r + 1);
        if (a && b && a->IsDownSideNeighbor(*b)) {
            int r2;
            do r2 = tf::Random::Range(0, height_);
            while (r2 == r);
            SwapRow(r, r2);
            r = 0;
        } else {
            ++r;
        }
    }
    // Column exchanges keep the order of the rows, so the rows stay scrambled.
    int c = 0;
    while (c < width_ - 1) {
        Tile* a = GetTile(c, 0);
        Tile* b = GetTile(c + 1, 0);
        if (a && b && a->IsRightSideNeighbor(*b)) {
            int c2;
            do c2 = tf::Random::Range(0, width_);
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
    for (const auto& ref : tiles_)
        if (Tile* tile = ref.get()) tile->ResetPosition();
}

Vector3 TilesGrid::GetTargetPosition(int cellX, int cellY) const {
    return {leftTop_.x + tileSize_.x * static_cast<float>(cellX), leftTop_.y - tileSize_.y * static_cast<float>(cellY), 0};
}

std::optional<Vector2Int> TilesGrid::IsInsideTile(Vector2 pos) const {
    const float fx = (pos.x - (offset_.x - gameBounds_.x / 2)) / gameBounds_.x * static_cast<float>(width_);
    const float fy = -(pos.y - (gameBounds_.y / 2 + offset_.y)) / gameBounds_.y * static_cast<float>(height_);
    // Truncation toward zero lands in 0..n-1 exactly when the value lies in (-1, n); testing the range
    // first also keeps huge values and NaN away from the conversion.
    if (!(fx > -1.f && fx < static_cast<float>(width_)) || !(fy > -1.f && fy < static_cast<float>(height_)))
        return std::nullopt;
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return std::nullopt;
    return Vector2Int(x, y);
}

void TilesGrid::RebuildCells() const {
    cells_.assign(static_cast<std::size_t>(width_ * height_), -1);
    // Walk backwards so that the first tile in list order wins a shared cell.
    for (int i = static_cast<int>(tiles_.size()) - 1; i >= 0; --i) {
        const Tile* tile = tiles_[static_cast<std::size_t>(i)].get();
        if (!tile) continue;
        const Vector2Int c = tile->CurrentPosition();
        if (c.x < 0 || c.x >= width_ || c.y < 0 || c.y >= height_) continue;
        cells_[static_cast<std::size_t>(c.x + c.y * width_)] = i;
    }
    cellsDirty_ = false;
}

Tile* TilesGrid::GetTile(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    if (cellsDirty_) RebuildCells();
    const int index = cells_[static_cast<std::size_t>(x + y * width_)];
    return index < 0 ? nullptr : tiles_[static_cast<std::size_t>(index)].get();
}

void TilesGrid::SwapRow(int row1, int row2) {
    for (int c = 0; c < width_; ++c) {
        Tile* t1 = GetTile(c, row1);
        Tile* t2 = GetTile(c, row2);
        // The lookup is swapped along with the cells, so the scramble never rebuilds it.
        if (t1) t1->currentPosition_ = {c, row2};
        if (t2) t2->currentPosition_ = {c, row1};
        if (row1 >= 0 && row1 < height_ && row2 >= 0 && row2 < height_)
            std::swap(cells_[static_cast<std::size_t>(c + row1 * width_)], cells_[static_cast<std::size_t>(c + row2 * width_)]);
        else
            cellsDirty_ = true;
    }
}

void TilesGrid::SwapColumn(int col1, int col2) {
    for (int r = 0; r < height_; ++r) {
        Tile* t1 = GetTile(col1, r);
        Tile* t2 = GetTile(col2, r);
        if (t1) t1->currentPosition_ = {col2, r};
        if (t2) t2->currentPosition_ = {col1, r};
        if (col1 >= 0 && col1 < width_ && col2 >= 0 && col2 < width_)
            std::swap(cells_[static_cast<std::size_t>(col1 + r * width_)], cells_[static_cast<std::size_t>(col2 + r * width_)]);
        else
            cellsDirty_ = true;
    }
}

bool TilesGrid::IsCompleteHorizontal() const {
    for (int c = 0; c < width_ - 1; ++c) {
        const Tile* a = GetTile(c, 0);
        const Tile* b = GetTile(c + 1, 0);
        if (!a || !b || !a->IsRightSideNeighbor(*b)) return false;
    }
    return true;
}

bool TilesGrid::IsCompleteVertical() const {
    for (int r = 0; r < height_ - 1; ++r) {
        const Tile* a = GetTile(0, r);
        const Tile* b = GetTile(0, r + 1);
        if (!a || !b || !a->IsDownSideNeighbor(*b)) return false;
    }
    return true;
}

bool TilesGrid::IsComplete() const { return IsCompleteHorizontal() && IsCompleteVertical(); }

float TilesGrid::SolvingProgress() const {
    const int pairs = width_ + height_ - 2;
    if (pairs <= 0) return 0;
    int joins = 0;
    for (int r = 0; r < height_ - 1; ++r) {
        const Tile* a = GetTile(0, r);
        const Tile* b = GetTile(0, r + 1);
        if (a && b && a->IsDownSideNeighbor(*b)) ++joins;
    }
    for (int c = 0; c < width_ - 1; ++c) {
        const Tile* a = GetTile(c, 0);
        const Tile* b = GetTile(c + 1, 0);
        if (a && b && a->IsRightSideNeighbor(*b)) ++joins;
    }
    return static_cast<float>(joins) / static_cast<float>(pairs);
}

tf::Routine TilesGrid::Explode(std::function<void()> onComplete) {
    const Vector3 centre = _parent ? _parent->position() : tf::Vec3::zero;
    for (const auto& ref : tiles_) {
        Tile* tile = ref.get();
        if (!tile) continue;
        tf::Rigidbody* body = tile->RigidBody();
        if (!body) continue;
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->AddExplosionForce(5, centre, 100, 0.5f, tf::ForceMode::Impulse);
        body->AddTorque(tf::Random::insideUnitSphere() * 5.f, tf::ForceMode::Impulse);
    }
    co_await tf::Wait::Seconds(1);
    if (onComplete) onComplete();
}

tf::Sequence* TilesGrid::GetConcentricSquareTweens(int level) {
    const int h = height_ / 2;
    const int w = width_ / 2;
    const int rowMin = h - level - 1 + height_ % 2;
    const int rowMax = h + level;
    const int colMin = w - level - 1 + width_ % 2;
    const int colMax = w + level;
    tf::Sequence* sequence = tf::Tweens::NewSequence();
    for (int r = 0; r < height_; ++r) {
        if (r < rowMin || r > rowMax) continue;
        for (int c = 0; c < width_; ++c) {
            if (c < colMin || c > colMax) continue;
            if (r != rowMin && r != rowMax && c != colMin && c != colMax) continue;
            if (Tile* tile = GetTile(c, r)) sequence->Insert(0, tile->Bump());
        }
    }
    return sequence;
}

void TilesGrid::DestroyTiles() {
    if (tiles_.empty()) return;
    for (const auto& ref : tiles_)
        if (Tile* tile = ref.get()) tile->DestroyTile();
    tiles_.clear();
    cellsDirty_ = true;
}

Vector2 TilesGrid::Center() const {
    return {leftTop_.x - tileSize_.x / 2 + pictureBounds_.x / 2, leftTop_.y + tileSize_.y / 2 - pictureBounds_.y / 2};
}

}  // namespace Game::Scripts::TilePuzzle
