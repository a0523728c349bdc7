/*
 * Runs a picture from deal to completion. Setup checks and stores the picture and its area, and
 * InitLevel builds and shuffles the grid and opens it to touches. A touch down selects a tile;
 * held frames first settle the drag axis and capture the fused block, then move the block and
 * commit the cells it crosses; the release sends tiles to their cells, reports new joins and
 * raises PuzzleCompleted once the grid is solved. The flags _ready, _completed, _enabled and
 * _moving gate these handlers, while the captured tiles, their bounds and the aiming tiles carry
 * the block from frame to frame. Awake or Setup must have created _grid before the other methods
 * use it.
 */
#include "_Game/tile_puzzle/TilePuzzle.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "MorvalenTools/layout/ScreenLayout.h"
#include "MorvalenTools/touch_input/TouchInputHandler.h"
#include "MorvalenTools/touch_input/TouchManager.h"
#include "_Game/tile_puzzle/PuzzleDifficulty.h"
#include "_Game/tile_puzzle/Tile.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace Game::Scripts::TilePuzzle {

TF_REGISTER_TYPE(TilePuzzle, "TilePuzzle", "_Game.Scripts.TilePuzzle.TilePuzzle");

using MorvalenTools::TouchInput::FingerTouch;
using MorvalenTools::TouchInput::TouchInputHandler;
using MorvalenTools::TouchInput::TouchManager;
using tf::Vector2;
using tf::Vector2Int;
using tf::Vector3;

void TilePuzzle::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

TilePuzzle::TilePuzzle() = default;
TilePuzzle::~TilePuzzle() = default;

tf::Transform* TilePuzzle::BackPlane() const {
    tf::Collider* plane = backPlaneCollider.get();
    return plane ? plane->transform() : nullptr;
}

Tile* TilePuzzle::SelectedTile() const { return _selectedTile.get(); }

void TilePuzzle::Awake() {
    tf::Transform* plane = BackPlane();
    if (!plane) tf::Log::Error("[TilePuzzle] backPlaneCollider is not set");
    if (!spotTransform) tf::Log::Error("[TilePuzzle] spotTransform is not set");
    if (!overlayCamera) tf::Log::Error("[TilePuzzle] overlayCamera is not set");
    // Lays the plane on the spot. HitBackPlane subtracts the plane's position to get grid
    // coordinates, while the join effects add the spot's position to go back, so the two have to
    // coincide.
    if (plane && spotTransform) plane->SetPositionAndRotation(spotTransform->position(), spotTransform->rotation());

    if (TouchManager* touch = TouchInputHandler::TOUCH_MANAGER()) {
        touch->OnTouchDown.Add(this, &TilePuzzle::OnTouchDown);
        touch->OnTouchHeld.Add(this, &TilePuzzle::OnTouchHeld);
        touch->OnTouchUp.Add(this, &TilePuzzle::OnTouchUp);
        // Kept so that OnDestroy can tell whether the manager it finds is the one subscribed to
        // here.
        _touchManager = touch;
    }
    _grid = std::make_unique<TilesGrid>();
    HidePuzzle(false);
    FitToLayout();
}

void TilePuzzle::LateUpdate() {
    FitToLayout();
    // Called even when no marks are wanted, because an Update with settled false is what hides
    // those already shown.
    if (_grid) _seamMarks.Update(*_grid, _ready && _enabled && !_completed && _currentDragMode == DragMode::None);
}

// Sets the camera's field of view and lens shift so that the puzzle area fits inside the layout's
// puzzle rectangle. It runs every frame, so a changed layout or a new area ratio from Setup is
// picked up without a separate call.
void TilePuzzle::FitToLayout() {
    tf::Camera* camera = overlayCamera.get();
    tf::Transform* spot = spotTransform.get();
    if (!camera || !spot) return;
    const auto& layout = MorvalenTools::Layout::ScreenLayout::Current();
    const float areaWidth = (_puzzleHeight > 0 ? _puzzleWidth / _puzzleHeight : 1.f) * kAreaHeight;
    // The smaller ratio wins so that the whole area fits. An area of 8 by 10 units in a rectangle
    // of 400 by 600 pixels gives min(50, 60) = 50 pixels per unit.
    const float pixelsPerUnit = std::min(layout.puzzle.width / areaWidth, layout.puzzle.height / kAreaHeight);
    const float distance = spot->position().z - camera->transform()->position().z;
    // The negated comparisons also turn away NaN. The camera then keeps its last view.
    if (!(pixelsPerUnit > 0) || !(distance > 0)) return;
    const float visibleHeight = layout.screen.height / pixelsPerUnit;
    // At 50 pixels per unit a screen 1000 pixels high shows 20 units; from a distance of 10 that
    // needs 2 * atan(20 / 20), or 90 degrees.
    camera->SetFieldOfView(2 * std::atan(visibleHeight / (2 * distance)) * tf::Mathf::Rad2Deg);
    const tf::Vector2 centre = layout.puzzle.center();
    // The shift is the rectangle's offset from the middle of the screen as a fraction of the
    // screen: a centre at 300 of 1000 pixels gives -0.2, and a centred rectangle gives 0.
    camera->SetLensShift({centre.x / layout.screen.width - 0.5f, centre.y / layout.screen.height - 0.5f});
}

void TilePuzzle::OnDestroy() {
    // The manager may already be gone at engine shutdown; only the one subscribed to is touched.
    if (_touchManager && TouchInputHandler::FindTouchManager() == _touchManager) {
        _touchManager->OnTouchDown.Remove(this, &TilePuzzle::OnTouchDown);
        _touchManager->OnTouchHeld.Remove(this, &TilePuzzle::OnTouchHeld);
        _touchManager->OnTouchUp.Remove(this, &TilePuzzle::OnTouchUp);
    }
    _touchManager = nullptr;
}

// ---- showing and dealing ----

void TilePuzzle::HidePuzzle(bool immediate) {
    // The camera moves away, not the tiles. The slide changes only y, and FitToLayout measures its
    // distance along z, so the fit holds throughout.
    tf::Camera* camera = overlayCamera.get();
    if (!camera) return;
    if (immediate)
        camera->transform()->SetPosition({0, kHiddenCameraY, 0});
    else
        tf::Tweens::MoveY(camera->transform(), kHiddenCameraY, kShowHideSeconds)->SetEase(tf::Ease::OutBack);
}

void TilePuzzle::ShowPuzzle() {
    tf::Camera* camera = overlayCamera.get();
    if (!camera) return;
    tf::Tweens::MoveY(camera->transform(), 0, kShowHideSeconds)->SetEase(tf::Ease::OutBack);
}

void TilePuzzle::Setup(float width, float height, int level,
                       std::shared_ptr<Game::Scripts::TilePuzzle::WeaponData> weaponData) {
    // Both checks come before any change, so a refused call leaves the current deal as it was.
    if (!weaponData) {
        tf::Log::Error("[TilePuzzle] Setup was given no weapon; the puzzle is not dealt");
        return;
    }
    // The negated comparisons also catch NaN, and the finite check catches a ratio that overflows,
    // such as 1e30 / 1e-30. InitLevel and FitToLayout divide by the height.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width / height)) {
        tf::Log::Errorf("[TilePuzzle] Setup was given the area {}x{}; the puzzle is not dealt", width, height);
        return;
    }
    if (!_grid) _grid = std::make_unique<TilesGrid>();
    _weaponData = std::move(weaponData);
    _puzzleWidth = width;
    _puzzleHeight = height;
    // Held until the new picture is known, since dealing the same picture again must not release
    // the pixels about to be shown.
    std::shared_ptr<tf::Texture2D> shown = _texture;
    _texture = _weaponData->TextureAsset();
    // The picture no longer shown gives back its pixels; it is decoded again if it is dealt again.
    if (shown && shown != _texture) shown->ReleasePixels();
    if (!_texture) {
        tf::Log::Errorf("[TilePuzzle] weapon {} has no picture; its tiles are blank", _weaponData->assetPath());
        _texture = tf::Texture2D::whiteTexture();
    }
    _grid->DestroyTiles();
    // Otherwise the next UpdateAimingTiles would take the old deal's tiles for ones that were
    // aiming a moment ago.
    _aimingTiles.clear();
    InitLevel(level);
}

void TilePuzzle::InitLevel(int level) {
    const float W = _puzzleWidth, H = _puzzleHeight;
    const auto tw = static_cast<float>(std::max(_texture->width(), 1));
    const auto th = static_cast<float>(std::max(_texture->height(), 1));
    // Crop the picture, centred, so that it covers the whole area.
    const float g = std::max(W / tw, H / th);
    // Only one axis is cropped. For an area of 1 by 2 and a picture of 100 by 100, g is 0.02 and
    // the scaled picture is 2 by 2; it is too wide, so insetX is 0.5 - 0.5 * 0.5 = 0.25 and the
    // middle half of the width is shown.
    float insetX = 0, insetY = 0;
    if (W / H >= (g * tw) / (g * th))
        insetY = 0.5f - (H / (g * th)) * 0.5f;
    else
        insetX = 0.5f - (W / (g * tw)) * 0.5f;
    const tf::Rect shown(insetX, insetY, 1 - 2 * insetX, 1 - 2 * insetY);

    if (tileFaceMaterial)
        tileFaceMaterial->SetMainTexture(_texture);
    else
        tf::Log::Error("[TilePuzzle] tileFaceMaterial is not set; the tiles have no face");
    const float areaWidth = W / H * kAreaHeight;
    // The area has a fixed height of kAreaHeight; only the ratio of the width and height given to
    // Setup matters, not their size.
    _grid->Setup(level, _enabled, BackPlane(), {0, 0}, {areaWidth, kAreaHeight}, areaWidth / kAreaHeight, shown,
                 tileFaceMaterial.asset(), tileMaterial.asset());
    _grid->Shuffle(level);
    _grid->InitPositions();
    LogDeal();
    // Has to follow Shuffle, because it measures the order the tiles stand in now. It is -1 when
    // the first row or column lacks a tile.
    _minimumDrags = PuzzleDifficulty::MinimumDrags(*_grid);
    _dragsMade = 0;
    ++_deals;
    // Completing a picture closes the touch handlers through both of these flags, so both are set
    // back here.
    _completed = false;
    _ready = true;
}

void TilePuzzle::LogDeal() const {
    // One line per picture: which one, and the scramble (the picture's row and column at each place),
    // so that a seed's deals can be compared between runs.
    std::string rows, columns;
    for (int r = 0; r < _grid->Height(); ++r)
        if (Tile* t = _grid->GetTile(0, r)) rows += (rows.empty() ? "" : " ") + std::to_string(t->CorrectPosition().y);
    for (int c = 0; c < _grid->Width(); ++c)
        if (Tile* t = _grid->GetTile(c, 0)) columns += (columns.empty() ? "" : " ") + std::to_string(t->CorrectPosition().x);
    const std::string& path = _weaponData ? _weaponData->assetPath() : std::string();
    // Without a '/' find_last_of returns npos, and npos + 1 wraps round to 0, so the whole path is
    // logged.
    tf::Log::Infof("[TilePuzzle] dealt {} {}x{}: rows {}, columns {}", path.substr(path.find_last_of('/') + 1),
                   _grid->Width(), _grid->Height(), rows, columns);
}

// A disabled puzzle still lets a touch down select a tile; it is OnTouchHeld and OnTouchUp that
// test _enabled. The flag outlives the deal, as InitLevel hands it to the grid for the next tiles.
void TilePuzzle::DisablePuzzle() {
    tf::Log::Info("Disable puzzle");
    _enabled = false;
    for (const auto& ref : _grid->Tiles())
        if (Tile* tile = ref.get()) tile->Disable();
}

void TilePuzzle::EnablePuzzle() {
    tf::Log::Info("Enable puzzle");
    _enabled = true;
    for (const auto& ref : _grid->Tiles())
        if (Tile* tile = ref.get()) tile->Enable();
}

void TilePuzzle::ExplodeAndHidePuzzle() {
    if (tf::FeedbackPlayer* complete = completeFeedbacks.get()) complete->StopFeedbacks();
    // The hiding is passed on as a callback, so the Explode coroutine decides when the camera
    // slides away.
    StartCoroutine(_grid->Explode([this] { HidePuzzle(false); }));
}

// ---- touch mapping ----

std::optional<Vector3> TilePuzzle::HitBackPlane(Vector2 pos) const {
    // Gives the touched point relative to the plane's position, or nothing when the ray misses or
    // the plane or camera is not set. Only the position is taken off, not rotation or scale, so
    // the result matches grid coordinates while the plane's axes line up with the world's.
    tf::Collider* plane = backPlaneCollider.get();
    tf::Camera* camera = overlayCamera.get();
    if (!plane || !camera) return std::nullopt;
    auto hit = plane->Raycast(camera->ScreenPointToRay({pos.x, pos.y, 0}), kBackPlaneRayLength);
    if (!hit) return std::nullopt;
    return hit->point - plane->transform()->position();
}

Vector3 TilePuzzle::ScreenPoint(const Vector3& world) const {
    tf::Camera* camera = overlayCamera.get();
    // Without a camera the world point comes back unchanged, so the events are still raised with
    // some position.
    return camera ? camera->WorldToScreenPoint(world) : world;
}

Vector3 TilePuzzle::LocalToScreenPoint(const Vector3& local) const {
    tf::Transform* plane = BackPlane();
    return ScreenPoint((plane ? plane->position() : tf::Vec3::zero) + local);
}

// ---- touch handlers ----

void TilePuzzle::OnTouchDown(FingerTouch& finger) {
    // _moving stays set for kReleaseLock after a release, which gives the tiles time to travel
    // back before the next drag can start.
    if (!_ready || _completed || _moving || _grid->IsComplete()) return;
    const std::optional<Vector3> p = HitBackPlane(finger.current);
    _currentDragMode = DragMode::None;
    const std::optional<Vector2Int> cell = p ? _grid->IsInsideTile(p->x, p->y) : std::nullopt;
    if (!cell) {
        // A selection kept by a release while disabled must not be dragged from off the grid.
        _selectedTile = nullptr;
        return;
    }
    // While this is set further touch downs are refused, so a second finger cannot replace the
    // selected tile.
    _moving = true;
    _selectedTile = _grid->GetTile(*cell);
    // The base that OnTouchHeld adds the finger's displacement to. It is read from the transform,
    // so a tile caught slightly off its cell does not jump when the drag begins.
    if (Tile* tile = _selectedTile.get()) _selectedTileInitialPosition = tile->transform()->localPosition();
}

void TilePuzzle::OnTouchHeld(FingerTouch& finger) {
    Tile* selected = _selectedTile.get();
    if (!_ready || _completed || !_enabled || !selected) return;

    if (_currentDragMode == DragMode::None) {
        const Vector2 d = finger.delta();
        // The larger component picks the axis and a tie goes to horizontal. The choice is made
        // once, and later sideways wobble does not change it before the release.
        if (std::fabs(d.y) > std::fabs(d.x)) {
            if (std::fabs(d.y) > kAxisThreshold) {
                _currentDragMode = DragMode::Vertical;
                CaptureVerticalTiles();
            }
        } else if (std::fabs(d.x) > kAxisThreshold) {
            _currentDragMode = DragMode::Horizontal;
            CaptureHorizontalTiles();
        }
        if (_currentDragMode == DragMode::None) return;
        // The order matters: the bounds come from the captured tiles, and the aiming tiles are the
        // lines next to those bounds.
        UpdateCapturedTilesBounds();
        UpdateAimingTiles();
        for (const auto& t : _capturedTiles)
            if (Tile* tile = t.get()) tile->Elevate(Tile::kDraggedLift);
        for (const auto& t : _aimingTiles)
            if (Tile* tile = t.get()) tile->Elevate(Tile::kAimingLift);
        // Taken before any tile changes its cell, so that FusionValidation can tell the joins this
        // drag made from those already there.
        _connectionTracker.emplace(*_grid);
        return;  // the block starts following on the next held frame
    }

    // Follow: the block moves rigidly by the finger's whole displacement on the plane since touch down.
    const bool horizontal = _currentDragMode == DragMode::Horizontal;
    // Each tile keeps its cell distance from the selected one. With cells 1 apart, the selected
    // tile at x = 1 and the finger moved by 0.3, the selected tile goes to 1.3 and its right
    // neighbour to 2.3. A commit shifts both cells equally, so the difference stays the same and
    // the block does not jump.
    const Vector3 sel = _grid->GetTargetPosition(selected->CurrentPosition());
    const std::optional<Vector3> start = HitBackPlane(finger.start);
    const std::optional<Vector3> now = HitBackPlane(finger.current);
    if (!start || !now) return;  // off the plane: the block waits where it is
    const Vector3 s = *start, c = *now;
    for (const auto& t : _capturedTiles) {
        Tile* tile = t.get();
        if (!tile) continue;
        const Vector3 tp = _grid->GetTargetPosition(tile->CurrentPosition());
        const Vector3 local = tile->transform()->localPosition();
        if (horizontal)
            tile->LocalFollow({(tp.x - sel.x) + (c.x - s.x + _selectedTileInitialPosition.x), local.y, 0});
        else
            tile->LocalFollow({local.x, (tp.y - sel.y) + (c.y - s.y + _selectedTileInitialPosition.y), 0});
    }

    // Commit crossings, clamped so the block stays inside the grid.
    const Vector3 at = selected->transform()->localPosition();
    // The selected tile's own place decides the crossing, not the finger's. Outside the grid
    // nothing is committed, and the block keeps its last cells.
    const std::optional<Vector2Int> cell = _grid->IsInsideTile(at.x, at.y);
    if (!cell) return;
    const Vector2Int cur = selected->CurrentPosition();
    const CellBounds b = _capturedBounds;
    const int W = _grid->Width(), H = _grid->Height();
    // The limits are where the block's edges touch the grid's. With 5 columns, a block on columns
    // 1 to 2 and the selected tile in column 2, tx stays within 1 to 4. The inner max keeps the
    // upper limit from falling below the lower one, which std::clamp requires.
    const int tx = std::clamp(cell->x, cur.x - b.xMin, std::max(cur.x - b.xMin, cur.x + (W - 1 - b.xMax)));
    const int ty = std::clamp(cell->y, cur.y - b.yMin, std::max(cur.y - b.yMin, cur.y + (H - 1 - b.yMax)));
    if (tx == cur.x && ty == cur.y) return;
    const Vector2Int shift = horizontal ? Vector2Int(tx - cur.x, 0) : Vector2Int(0, ty - cur.y);

    // Collected before the block's cells change; afterwards the block's own tiles would stand in
    // the range being tested and be picked up too.
    _displaced.clear();
    for (const auto& ref : _grid->Tiles()) {
        Tile* tile = ref.get();
        if (!tile) continue;
        const Vector2Int p = tile->CurrentPosition();
        if (horizontal) {
            if (shift.x > 0 ? (p.x > b.xMax && p.x <= b.xMax + shift.x) : (p.x < b.xMin && p.x >= b.xMin + shift.x))
                _displaced.push_back(tile);
        } else {
            if (shift.y > 0 ? (p.y > b.yMax && p.y <= b.yMax + shift.y) : (p.y < b.yMin && p.y >= b.yMin + shift.y))
                _displaced.push_back(tile);
        }
    }
    // Only the cells change here. The transforms go on following the finger, so the block gets no
    // tween.
    for (const auto& t : _capturedTiles)
        if (Tile* tile = t.get()) tile->SetCurrentPosition(tile->CurrentPosition() + shift);
    // Displaced lines move by the block's thickness, not by the shift. A block on columns 1 to 2
    // shifted by +1 goes to 2 to 3, and column 3 jumps back by 2 to column 1, the one left free.
    const Vector2Int J(shift.x == 0 ? 0 : (b.xMax - b.xMin + 1) * (shift.x > 0 ? 1 : -1),
                       shift.y == 0 ? 0 : (b.yMax - b.yMin + 1) * (shift.y > 0 ? 1 : -1));
    for (Tile* tile : _displaced) {
        tile->StopMoving();
        tile->SetCurrentPosition(tile->CurrentPosition() - J);
        tile->JumpTo(tile->CurrentPosition());
    }
    // The block has new neighbours after a commit, so the bounds and then the aiming lines are
    // worked out again. The lift below also covers lines that were aiming before, as
    // UpdateAimingTiles has just stopped their running lift.
    UpdateCapturedTilesBounds();
    UpdateAimingTiles();
    for (const auto& t : _aimingTiles)
        if (Tile* tile = t.get()) tile->Elevate(Tile::kAimingLift);
}

void TilePuzzle::OnTouchUp(FingerTouch& /*finger*/) {
    if (!_ready || _completed) return;
    // The delayed call can outlast the puzzle, so it holds a reference that it checks and not a
    // bare this.
    tf::Ref<TilePuzzle> self(this);
    CoroutineService::Delay(kReleaseLock, [self] {
        if (TilePuzzle* puzzle = self.get()) puzzle->_moving = false;
    });
    if (_currentDragMode != DragMode::None) {
        tf::Log::Infof("[TilePuzzle] dragged {} tiles {}", _capturedTiles.size(),
                       _currentDragMode == DragMode::Vertical ? "up or down" : "sideways");
        // Sends the block from wherever the finger left it to the cells already committed. No cell
        // changes at release.
        for (const auto& t : _capturedTiles)
            if (Tile* tile = t.get()) tile->MoveToCurrentPosition();
        for (const auto& t : _aimingTiles)
            if (Tile* tile = t.get()) tile->MoveToCurrentPosition();
    }
    _capturedTiles.clear();
    if (!_enabled) return;  // the selection, the mode and the snapshot stay as they are
    // Counts each release that had an axis, even when the block came back to the cells it started
    // from.
    if (_currentDragMode != DragMode::None) ++_dragsMade;

    // Must run before the mode is reset, because the mode tells it which axis to compare.
    FusionValidation();
    _selectedTile = nullptr;
    _currentDragMode = DragMode::None;

    if (_grid->IsComplete()) {
        PlayCompleteFeedBacks();
        // Set before the event is raised, so that a listener which deals the next picture at once
        // does not have its fresh flags overwritten.
        _completed = true;
        _ready = false;
        tf::Transform* spot = spotTransform.get();
        // The four points are the middles of the picture's edges, half its bounds away from the
        // spot along the spot's own axes.
        const Vector3 P = spot ? spot->position() : tf::Vec3::zero;
        const Vector3 U = spot ? spot->up() : tf::Vec3::up;
        const Vector3 R = spot ? spot->right() : tf::Vec3::right;
        const Vector2 bounds = _grid->GameBounds();
        const Vector3 top = ScreenPoint(P + U * (bounds.y / 2));
        const Vector3 bottom = ScreenPoint(P - U * (bounds.y / 2));
        const Vector3 right = ScreenPoint(P + R * (bounds.x / 2));
        const Vector3 left = ScreenPoint(P - R * (bounds.x / 2));
        PuzzleCompleted.Invoke(top, bottom, left, right);
    }
}

// ---- blocks ----

void TilePuzzle::CaptureTiles(DragMode axis) {
    // Finds the fused run of whole rows (vertical drag) or columns (horizontal drag) around the
    // selected tile and collects their tiles. Only the line of tiles through the selected one is
    // tested for joins, which is enough because whole rows and columns move together.
    Tile* selected = _selectedTile.get();
    if (!selected) return;
    _capturedTiles.clear();
    const bool rows = axis == DragMode::Vertical;
    const Vector2Int at = selected->CurrentPosition();
    const int line = rows ? at.y : at.x;               // the selected row or column
    const int lines = rows ? _grid->Height() : _grid->Width();
    const int across = rows ? _grid->Width() : _grid->Height();
    auto tileAt = [&](int l, int k) { return rows ? _grid->GetTile(k, l) : _grid->GetTile(l, k); };
    // `next` is the correct neighbour below (rows) or to the right (columns) of `tile`.
    auto joined = [rows](const Tile& tile, const Tile& next) {
        return rows ? tile.IsDownSideNeighbor(next) : tile.IsRightSideNeighbor(next);
    };
    // With the row order 3 0 1 2 and a touch on position 2, the walk down adds 3 and the walk up
    // adds 1, then stops at 0 because 3 does not belong above 0. The list is thus 2, 3, 1:
    // unsorted, but without repeats.
    _capturedLines.assign(1, line);
    Tile* prev = selected;
    for (int l = line + 1; l < lines; ++l) {
        Tile* t = tileAt(l, rows ? at.x : at.y);
        if (!t || !joined(*prev, *t)) break;
        _capturedLines.push_back(l);
        prev = t;
    }
    prev = selected;
    for (int l = line - 1; l >= 0; --l) {
        Tile* t = tileAt(l, rows ? at.x : at.y);
        // The arguments swap sides here, since joined expects the upper or left tile first.
        if (!t || !joined(*t, *prev)) break;
        _capturedLines.push_back(l);
        prev = t;
    }
    for (int l : _capturedLines)
        for (int k = 0; k < across; ++k)
            if (Tile* t = tileAt(l, k)) _capturedTiles.emplace_back(t);
}

// Bounds are inclusive cell indices taken from the tiles' current cells, so they must be refreshed
// after every commit. Without a live tile the default bounds are stored.
void TilePuzzle::UpdateCapturedTilesBounds() {
    bool first = true;
    CellBounds b;
    for (const auto& t : _capturedTiles) {
        const Tile* tile = t.get();
        if (!tile) continue;
        const Vector2Int p = tile->CurrentPosition();
        if (first) {
            b = {p.x, p.y, p.x, p.y};
            first = false;
        } else {
            b.xMin = std::min(b.xMin, p.x);
            b.yMin = std::min(b.yMin, p.y);
            b.xMax = std::max(b.xMax, p.x);
            b.yMax = std::max(b.yMax, p.y);
        }
    }
    _capturedBounds = b;
}

void TilePuzzle::UpdateAimingTiles() {
    // The swap turns the old list into the previous one and reuses the storage of both vectors
    // from one call to the next.
    _previousAiming.swap(_aimingTiles);
    _aimingTiles.clear();
    const CellBounds b = _capturedBounds;
    const int W = _grid->Width(), H = _grid->Height();
    // Marks by the tiles' correct index: which of the new aiming tiles were aiming before.
    _aimingMarks.assign(static_cast<std::size_t>(W * H), 0);
    // Correct positions do not change during a drag, so the index still identifies a tile after it
    // has jumped. With 4 columns, (1, 2) gives 1 + 2 * 4 = 9.
    auto indexOf = [W](const Tile* t) { return static_cast<std::size_t>(t->CorrectPosition().x + t->CorrectPosition().y * W); };
    auto add = [&](Tile* t) {
        _aimingTiles.emplace_back(t);
        if (const std::size_t i = indexOf(t); i < _aimingMarks.size()) _aimingMarks[i] = 1;
    };
    auto addRow = [&](int row) {
        for (int c = 0; c < W; ++c)
            if (Tile* t = _grid->GetTile(c, row)) add(t);
    };
    auto addColumn = [&](int column) {
        for (int r = 0; r < H; ++r)
            if (Tile* t = _grid->GetTile(column, r)) add(t);
    };
    // In a grid of 4 rows a block on rows 1 to 2 has rows 0 and 3 aiming. A block at an edge has a
    // line on one side only, and one that fills the axis has none.
    if (_currentDragMode == DragMode::Vertical) {
        if (b.yMin > 0) addRow(b.yMin - 1);
        if (b.yMax < H - 1) addRow(b.yMax + 1);
    } else if (_currentDragMode == DragMode::Horizontal) {
        if (b.xMin > 0) addColumn(b.xMin - 1);
        if (b.xMax < W - 1) addColumn(b.xMax + 1);
    }
    // Every earlier aiming tile is lowered. One that stays aiming is lifted again in the same frame,
    // and that later lift outweighs the lowering on every update until both end together, so for it
    // the lowering tween is skipped and only its running lift is stopped (as lowering would).
    for (const auto& t : _previousAiming) {
        Tile* tile = t.get();
        if (!tile) continue;
        const std::size_t i = indexOf(tile);
        const bool stays = i < _aimingMarks.size() && _aimingMarks[i];
        if (stays)
            tile->StopLift();
        else
            tile->Lower();
    }
    _previousAiming.clear();
}

// ---- joins ----

void TilePuzzle::FusionValidation() {
    if (!_connectionTracker) return;
    // A release while disabled keeps the snapshot. If the next touch ends without becoming a drag,
    // the snapshot is dropped here and no join is reported.
    if (_currentDragMode == DragMode::None) {
        _connectionTracker.reset();
        return;
    }
    const ConnectionTracker now(*_grid);
    const auto& tiles = _grid->Tiles();
    if (_currentDragMode == DragMode::Horizontal) {
        // The difference is asked of the new snapshot, so it holds joins gained, not joins lost.
        // Columns 2 0 1 turned into 0 1 2 had join 0 and now have 0 and 1, so only 1 is reported.
        // The lookup relies on Tiles() being ordered by correct position, row by row: entry c
        // belongs to correct column c.
        for (int c : now.GetHorizontalDiff(*_connectionTracker))
            if (c >= 0 && c < static_cast<int>(tiles.size()))
                if (Tile* tile = tiles[static_cast<std::size_t>(c)].get()) ValidateVertical(tile->CurrentPosition().x);
    } else {
        for (int r : now.GetVerticalDiff(*_connectionTracker)) {
            // The first tile of correct row r in that same row by row order; with 4 columns row 2
            // starts at entry 8.
            const int index = r * _grid->Width();
            if (index >= 0 && index < static_cast<int>(tiles.size()))
                if (Tile* tile = tiles[static_cast<std::size_t>(index)].get())
                    ValidateHorizontal(tile->CurrentPosition().y);
        }
    }
    _connectionTracker.reset();
}

void TilePuzzle::ValidateVertical(int dx) {
    // The seam lies between the current columns dx and dx + 1. The second one exists because dx
    // holds the left side of a join.
    const float x1 = _grid->GetTargetPosition(dx, 0).x;
    const float x2 = _grid->GetTargetPosition(dx + 1, 0).x;
    const Vector3 S = spotTransform ? spotTransform->position() : tf::Vec3::zero;
    // Halfway between the two column centres, at the grid's middle height, then moved from grid to
    // world coordinates by the spot.
    const Vector3 position((x1 + x2) / 2 + S.x, _grid->Offset().y + S.y, S.z);
    if (tf::FeedbackPlayer* fusion = fusionFeedbacks.get()) {
        fusion->transform()->SetLocalScale({kColumnSeamScale, kColumnSeamScale, 0});
        fusion->transform()->SetRotation(tf::Quaternion::Euler(0, 0, 90));  // the effect lies along the seam
        fusion->PlayFeedbacks(position, kFusionIntensity);
    }
    // Raised whether or not an effect is set. The mode names the seam, so a horizontal drag
    // reports Vertical.
    ConnectionValidated.Invoke(ScreenPoint(position), DragMode::Vertical);
}

void TilePuzzle::ValidateHorizontal(int dy) {
    const float y1 = _grid->GetTargetPosition(0, dy).y;
    const float y2 = _grid->GetTargetPosition(0, dy + 1).y;
    const Vector3 S = spotTransform ? spotTransform->position() : tf::Vec3::zero;
    // The same midpoint with the axes exchanged: halfway between rows dy and dy + 1, at the grid's
    // middle width.
    const Vector3 position(_grid->Offset().x + S.x, (y1 + y2) / 2 + S.y, S.z);
    if (tf::FeedbackPlayer* fusion = fusionFeedbacks.get()) {
        fusion->transform()->SetLocalScale({kRowSeamScale, kRowSeamScale, 0});
        // Both kinds of seam share one player, so the quarter turn left by a column seam has to be
        // undone.
        fusion->transform()->SetRotation(tf::Quaternion::identity());
        fusion->PlayFeedbacks(position, kFusionIntensity);
    }
    ConnectionValidated.Invoke(ScreenPoint(position), DragMode::Horizontal);
}

void TilePuzzle::PlayCompleteFeedBacks() {
    if (tf::FeedbackPlayer* complete = completeFeedbacks.get()) complete->PlayFeedbacks();
}

}  // namespace Game::Scripts::TilePuzzle
