// Tile: one piece of the puzzle picture. It builds its own face mesh (its part of the picture) and a
// depth box behind it, and plays every motion a piece makes: following the finger, lifting toward the
// viewer, hopping behind the dragged block, snapping back, fading to grey and back, being destroyed.
// It knows its correct cell and its current cell and nothing else of the game.
//
// Local space: +x right, +y up, +z away from the viewer, so a negative lift brings the tile nearer.
// Every tween of a tile targets the tile or its transform, so destroying the tile ends them.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace tf {
class GameObject;
class Material;
class MeshRenderer;
class Rigidbody;
}  // namespace tf

namespace Game::Scripts::TilePuzzle {

class TilesGrid;

class Tile final : public tf::Component {
public:
    // Lifts used by the controller: the dragged block, the rows or columns next to it.
    static constexpr float kDraggedLift = -0.5f;
    static constexpr float kAimingLift = -0.4f;

    // The shader property id of "_Grayscale" (1 = full colour, 0 = grey).
    static int Grayscale();

    // Adds a tile, with the mesh filter and mesh renderer it always comes with, to `object`.
    static Tile* AddTo(tf::GameObject& object);

    const std::shared_ptr<tf::Material>& FaceMaterial() const { return _faceMaterial; }
    void SetFaceMaterial(std::shared_ptr<tf::Material> material) { _faceMaterial = std::move(material); }
    const std::shared_ptr<tf::Material>& Material() const { return _material; }
    void SetMaterial(std::shared_ptr<tf::Material> material) { _material = std::move(material); }
    TilesGrid* Grid() const { return _grid; }
    void SetGrid(TilesGrid* grid) { _grid = grid; }
    tf::Vector2Int CurrentPosition() const { return _currentPosition; }
    void SetCurrentPosition(tf::Vector2Int position);
    tf::Vector2Int CorrectPosition() const { return _correctPosition; }
    void SetCorrectPosition(tf::Vector2Int position) { _correctPosition = position; }
    tf::Rigidbody* RigidBody() const;
    void SetRigidBody(tf::Rigidbody* body);
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // The current lift (local z used whenever the tile is placed by hand).
    float LocalZ() const { return _localZ; }

    // Builds the face mesh (mirrored left to right when flip), the grey state, the placement and the
    // depth box. Does nothing without a face material.
    void CreateMesh(bool flip);
    void CreateDepthMeshObject();
    // Scale 1 and the current cell's position at z = 0; the lift value is kept.
    void ResetPosition();

    bool IsRightSideNeighbor(const Tile& other) const;
    bool IsDownSideNeighbor(const Tile& other) const;
    bool IsSwappedNeighbors(const Tile& other) const;

    void StopMoving();
    // To a new cell with a hop behind the resting tiles (0.3 s, OutBounce).
    void JumpTo(tf::Vector2Int tilePosition);
    // To a new cell at the current lift (0.5 s, OutElastic).
    void MoveTo(tf::Vector2Int tilePosition);
    // Back to the current cell, lift dropped to 0 at once (0.5 s, OutElastic).
    void MoveToCurrentPosition(std::function<void()> onComplete = nullptr);
    // A punch toward the viewer and of the scale (0.5 s each, together).
    tf::Tween* Bump();
    void Elevate(float zPosLocal);
    void Lower();
    // Stops the running lift where it stands (the first half of Lower).
    void StopLift() { _zTween.Kill(); }
    // Local position (pos.x, pos.y, lift); pos.z is ignored.
    void LocalFollow(const tf::Vector3& pos);
    void Disable();
    void Enable();
    void DestroyTile();

    // The latest tweens, for tests and tools.
    const tf::TweenHandle& moveTween() const { return _moveTween; }
    const tf::TweenHandle& zTween() const { return _zTween; }
    const tf::TweenHandle& disableTween() const { return _disableTween; }
    tf::MeshRenderer* faceRenderer() const { return _meshRenderer.get(); }

private:
    friend class TilesGrid;  // the scramble swaps cells without rebuilding the grid's cell lookup
    void Fade(float from, float to);

    std::shared_ptr<tf::Material> _faceMaterial;
    std::shared_ptr<tf::Material> _material;
    TilesGrid* _grid = nullptr;
    tf::Vector2Int _currentPosition{0};
    tf::Vector2Int _correctPosition{0};
    tf::Ref<tf::Rigidbody> _rigidBody;
    bool _enabled = true;
    tf::TweenHandle _moveTween;
    float _localZ = 0;
    tf::TweenHandle _zTween;
    tf::TweenHandle _disableTween;
    tf::Ref<tf::MeshRenderer> _meshRenderer;
    // Ends of the hop that owns them (_hopTween); later hops overlapping it carry their own.
    tf::TweenHandle _hopTween;
    tf::Vector3 _hopFrom{0};
    tf::Vector3 _hopTo{0};
};

}  // namespace Game::Scripts::TilePuzzle
