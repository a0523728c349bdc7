// TilePuzzle: runs one tile puzzle at a time. It deals a puzzle for a weapon's picture, turns
// one-finger drags into moves of whole rows (drag up or down) or whole columns (left or right), reports
// every new correct join (ConnectionValidated) and the completed picture (PuzzleCompleted).
//
// A drag starts on a tile; the first held frame moving more than 6 pixels on one axis chooses it, and
// the rows (or columns) already joined to the touched one move with it as one block. The block follows
// the finger; when the dragged tile's centre crosses into another cell, the lines it passes jump to the
// other side of it (never past the grid's edges). On release everything snaps to its cell and the new
// joins fuse. New touch downs are refused until 0.2 s after a release.
//
// Where it shows: the screen layout's puzzle rectangle (MorvalenTools/layout/ScreenLayout.h).
// Scene layout it relies on: the back plane (the tiles' parent, with the collider touches are cast
// against) is moved onto the unrotated spot and has unit scale; the overlay camera sees it at world
// y = 0 and not at y = 20. Touches come from the touch manager, so a TouchInputHandler must exist
// before the puzzle wakes.
#pragma once

#include "MorvalenTools/touch_input/FingerTouch.h"
#include "_Game/tile_puzzle/ConnectionTracker.h"
#include "_Game/tile_puzzle/SeamMarks.h"
#include "_Game/tile_puzzle/DragMode.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "_Game/tile_puzzle/WeaponData.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tf {
class Camera;
class Collider;
class FeedbackPlayer;
class Texture2D;
class Transform;
}  // namespace tf

namespace MorvalenTools::TouchInput {
class TouchManager;
}

namespace Game::Scripts::TilePuzzle {

class Tile;

// Cells spanned by the dragged block; the maxima are inclusive.
struct CellBounds {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    friend bool operator==(const CellBounds&, const CellBounds&) = default;
};

class TilePuzzle final : public tf::Behaviour {
public:
    // A held frame must move more than this many pixels on its main axis to choose the drag axis.
    static constexpr float kAxisThreshold = 6.f;
    // New touch downs are refused for this long after a release.
    static constexpr float kReleaseLock = 0.2f;
    // The overlay camera's world y when the puzzle is hidden.
    static constexpr float kHiddenCameraY = 20.f;
    // Seconds of the overlay camera's move when the puzzle is shown or hidden.
    static constexpr float kShowHideSeconds = 0.5f;
    // How far from the overlay camera a touch looks for the back plane.
    static constexpr float kBackPlaneRayLength = 1000.f;
    // The puzzle area is this many units tall; its width follows the authored proportions.
    static constexpr float kAreaHeight = 10.f;
    // Scale of the fusion effect on a column seam (vertical) and a row seam, and the strength it plays at.
    static constexpr float kColumnSeamScale = 16.f;
    static constexpr float kRowSeamScale = 12.f;
    static constexpr float kFusionIntensity = 1.f;

    // ---- author-set ----
    tf::Ref<tf::Collider> backPlaneCollider;
    tf::Ref<tf::Transform> spotTransform;
    tf::AssetRef<tf::Material> tileFaceMaterial;  // shared: each picture becomes its main texture
    tf::AssetRef<tf::Material> tileMaterial;
    tf::Ref<tf::Camera> overlayCamera;
    tf::Ref<tf::FeedbackPlayer> fusionFeedbacks;
    tf::Ref<tf::FeedbackPlayer> completeFeedbacks;  // may be empty

    // One new join: its midpoint as a screen point of the overlay camera, and the seam's orientation
    // (Vertical between two columns, Horizontal between two rows).
    tf::Event<tf::Vector3, DragMode> ConnectionValidated;
    // The whole picture: screen points of the midpoints of its top, bottom, left and right edges.
    tf::Event<tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3> PuzzleCompleted;

    TilePuzzle();
    ~TilePuzzle() override;

    // Deals a new puzzle for the weapon's picture, with the area proportions width : height and the
    // grid size of `level`.
    void Setup(float width, float height, int level, std::shared_ptr<Game::Scripts::TilePuzzle::WeaponData> weaponData);
    void ShowPuzzle();
    void HidePuzzle(bool immediate);
    void DisablePuzzle();
    void EnablePuzzle();
    void ExplodeAndHidePuzzle();
    Game::Scripts::TilePuzzle::WeaponData* WeaponData() const { return _weaponData.get(); }
    const std::shared_ptr<Game::Scripts::TilePuzzle::WeaponData>& WeaponDataAsset() const { return _weaponData; }

    // ---- read-only state (the bot, tests, tools) ----
    const TilesGrid& Grid() const { return *_grid; }
    TilesGrid& Grid() { return *_grid; }  // tools that rearrange the tiles
    DragMode CurrentDragMode() const { return _currentDragMode; }
    const SeamMarks& Seams() const { return _seamMarks; }
    bool IsReady() const { return _ready; }
    bool IsCompleted() const { return _completed; }
    bool IsMoving() const { return _moving; }
    bool IsEnabled() const { return _enabled; }
    // The fewest drags that solved the current picture as it was dealt, the drags made on it so far
    // (every release of a started drag while enabled, joins or not), and how many pictures were dealt.
    int MinimumDrags() const { return _minimumDrags; }
    int DragsMade() const { return _dragsMade; }
    int Deals() const { return _deals; }
    Tile* SelectedTile() const;
    const std::vector<tf::Ref<Tile>>& CapturedTiles() const { return _capturedTiles; }
    const std::vector<tf::Ref<Tile>>& AimingTiles() const { return _aimingTiles; }
    CellBounds CapturedBounds() const { return _capturedBounds; }
    // Screen point (overlay camera) of a point in the back plane's local space.
    tf::Vector3 LocalToScreenPoint(const tf::Vector3& local) const;
    // The back plane point under a screen position, relative to the back plane's world position.
    // The point of the back plane under a screen point, relative to the plane; nothing when the ray misses
    // it (a miss must not read as the plane's centre).
    std::optional<tf::Vector3> HitBackPlane(tf::Vector2 pos) const;

    // ---- touch handlers (subscribed to the touch manager) ----
    void OnTouchDown(MorvalenTools::TouchInput::FingerTouch& finger);
    void OnTouchHeld(MorvalenTools::TouchInput::FingerTouch& finger);
    void OnTouchUp(MorvalenTools::TouchInput::FingerTouch& finger);

    template <class V>
    void Fields(V& v) {
        v("backPlaneCollider", backPlaneCollider);
        v("spotTransform", spotTransform);
        v("tileFaceMaterial", tileFaceMaterial);
        v("tileMaterial", tileMaterial);
        v("overlayCamera", overlayCamera);
        v("fusionFeedbacks", fusionFeedbacks);
        v("completeFeedbacks", completeFeedbacks);
    }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Points the overlay camera so that the puzzle's area fills the screen layout's puzzle rectangle
    // (ScreenLayout::puzzle): the field of view sizes it, a lens shift places it. Done every frame, so a
    // new screen, safe area or banner moves the puzzle at once.
    void FitToLayout();

private:
    void InitLevel(int level);
    void LogDeal() const;
    tf::Transform* BackPlane() const;
    void CaptureVerticalTiles() { CaptureTiles(DragMode::Vertical); }
    void CaptureHorizontalTiles() { CaptureTiles(DragMode::Horizontal); }
    // The block of rows (Vertical) or columns (Horizontal) joined to the selected tile's line.
    void CaptureTiles(DragMode axis);
    void UpdateCapturedTilesBounds();
    void UpdateAimingTiles();
    void FusionValidation();
    void ValidateVertical(int dx);
    void ValidateHorizontal(int dy);
    void PlayCompleteFeedBacks();
    tf::Vector3 ScreenPoint(const tf::Vector3& world) const;

    std::unique_ptr<TilesGrid> _grid;
    SeamMarks _seamMarks;  // high-contrast seams
    DragMode _currentDragMode = DragMode::None;
    tf::Ref<Tile> _selectedTile;
    tf::Vector3 _selectedTileInitialPosition{0};
    std::vector<tf::Ref<Tile>> _capturedTiles;
    std::vector<int> _capturedLines;  // scratch of CaptureTiles
    std::vector<tf::Ref<Tile>> _aimingTiles;
    CellBounds _capturedBounds;
    std::optional<ConnectionTracker> _connectionTracker;
    bool _enabled = true;
    bool _completed = false;
    bool _ready = false;
    bool _moving = false;
    int _minimumDrags = 0;
    int _dragsMade = 0;
    int _deals = 0;
    float _puzzleWidth = 0;
    float _puzzleHeight = 0;
    std::shared_ptr<tf::Texture2D> _texture;
    std::shared_ptr<Game::Scripts::TilePuzzle::WeaponData> _weaponData;
    MorvalenTools::TouchInput::TouchManager* _touchManager = nullptr;  // the manager subscribed to
    std::vector<Tile*> _displaced;  // scratch list of a crossing
    std::vector<tf::Ref<Tile>> _previousAiming;  // scratch lists of UpdateAimingTiles
    std::vector<std::uint8_t> _aimingMarks;
};

}  // namespace Game::Scripts::TilePuzzle
