/*
 * Builds a tile's picture quad and depth box, then animates the tile with separate tweens for
 * moving, lifting and fading. Moves change the logical cell at once and let the transform catch
 * up. The lift lives in _localZ: Elevate writes it, while hops and finger following read it on
 * each placement, so a tile can lift and hop together. The grid supplies sizes and target
 * positions, so it must be set before CreateMesh or a move to a cell.
 */
#include "_Game/tile_puzzle/Tile.h"

#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"

#include <cstdlib>

namespace Game::Scripts::TilePuzzle {

TF_REGISTER_TYPE(Tile, "Tile", "_Game.Scripts.TilePuzzle.Tile");

using tf::Vector2;
using tf::Vector2Int;
using tf::Vector3;

int Tile::Grayscale() {
    // Looked up once, then reused by each step of a fade.
    static const int id = tf::Shader::PropertyToID("_Grayscale");
    return id;
}

Tile* Tile::AddTo(tf::GameObject& object) {
    // CreateMesh gives up if either component is missing, so both are ensured here; ones already
    // on the object are kept.
    if (!object.GetComponent<tf::MeshFilter>()) object.AddComponent<tf::MeshFilter>();
    if (!object.GetComponent<tf::MeshRenderer>()) object.AddComponent<tf::MeshRenderer>();
    return object.AddComponent<Tile>();
}

void Tile::SetCurrentPosition(Vector2Int position) {
    _currentPosition = position;
    if (_grid) _grid->MarkCellsChanged();
}

tf::Rigidbody* Tile::RigidBody() const { return _rigidBody.get(); }
void Tile::SetRigidBody(tf::Rigidbody* body) { _rigidBody = body; }

void Tile::CreateMesh(bool flip) {
    if (!_faceMaterial || !_grid) return;
    auto* filter = GetComponent<tf::MeshFilter>();
    auto* renderer = GetComponent<tf::MeshRenderer>();
    if (!filter || !renderer) return;

    auto mesh = std::make_shared<tf::Mesh>();
    mesh->SetName("tile_face");
    filter->SetMesh(mesh);

    const Vector2 s = _grid->TileSize();
    // Corners run clockwise from the top left as the viewer sees them. The UVs and triangle
    // indices below depend on this order.
    mesh->SetVertices({{-s.x / 2, +s.y / 2, 0}, {+s.x / 2, +s.y / 2, 0}, {+s.x / 2, -s.y / 2, 0}, {-s.x / 2, -s.y / 2, 0}});

    const tf::Rect r = _grid->SourceRect();
    const float du = r.width / static_cast<float>(_grid->Width());
    const float dv = r.height / static_cast<float>(_grid->Height());
    const auto cx = static_cast<float>(_correctPosition.x);
    const auto cy = static_cast<float>(_correctPosition.y);
    float uMid = r.x + du * cx + du / 2;
    float half = du / 2;
    // Mirrors the whole picture, not each tile alone. With a full source rect and 4 columns,
    // correct column 1 spans u 0.25 to 0.5; flipped, its middle moves from 0.375 to 0.625 and the
    // negative half makes it run from 0.75 down to 0.5.
    if (flip) {
        uMid = 1 - uMid;
        half = -du / 2;
    }
    const float uLeft = uMid - half;
    const float uRight = uMid + half;
    // Rows count downward while v grows upward, hence the 1 minus. With a full source rect and 4
    // rows, row 0 spans v from 1 at the top to 0.75 at the bottom.
    const float vTop = 1 - (r.y + dv * cy);
    const float vBottom = 1 - (r.y + dv * (cy + 1));
    mesh->SetUVs({{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    mesh->RecalculateNormals();

    _meshRenderer = renderer;
    renderer->SetSharedMaterial(_faceMaterial);
    // A tile disabled before its mesh is built starts grey here, without a fade.
    renderer->material()->SetFloat(Grayscale(), _enabled ? 1.f : 0.f);

    ResetPosition();
    CreateDepthMeshObject();
}

void Tile::CreateDepthMeshObject() {
    if (!_material || !_grid) return;
    tf::GameObject* depth = tf::GameObject::Create("depth_object", gameObject()->scene());
    auto mesh = std::make_shared<tf::Mesh>();
    mesh->SetName("tile_depth");
    const Vector2 s = _grid->TileSize();
    const float x = s.x / 2, y = s.y / 2;
    // Vertices 0 to 3 form the front rim at z = 0 and 4 to 7 the back at z = 1. The UVs set u to 0
    // in front and 1 behind, so the material can shade by depth.
    mesh->SetVertices({{-x, -y, 0}, {+x, -y, 0}, {+x, +y, 0}, {-x, +y, 0},
                       {-x, -y, 1}, {+x, -y, 1}, {+x, +y, 1}, {-x, +y, 1}});
    mesh->SetUVs({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}});
    // No front side is listed, since the picture quad already fills it.
    mesh->SetTriangles({4, 5, 6, 6, 7, 4,    // back
                        0, 4, 7, 7, 3, 0,    // left side
                        6, 5, 1, 1, 2, 6,    // right side
                        0, 1, 5, 5, 4, 0,    // bottom side
                        2, 3, 7, 7, 6, 2});  // top side
    mesh->RecalculateNormals();
    depth->AddComponent<tf::MeshFilter>()->SetMesh(std::move(mesh));
    depth->AddComponent<tf::MeshRenderer>()->SetSharedMaterial(_material);
    depth->SetLayer(gameObject()->layer());
    depth->transform()->SetParent(transform(), false);
}

void Tile::ResetPosition() {
    if (transform()->localScale() != tf::Vec3::one) transform()->SetLocalScale(tf::Vec3::one);
    if (_grid) transform()->SetLocalPosition(_grid->GetTargetPosition(_currentPosition));
}

bool Tile::IsRightSideNeighbor(const Tile& other) const {
    return _correctPosition.y == other._correctPosition.y && other._correctPosition.x == _correctPosition.x + 1;
}

bool Tile::IsDownSideNeighbor(const Tile& other) const {
    return _correctPosition.x == other._correctPosition.x && other._correctPosition.y == _correctPosition.y + 1;
}

// True when the two tiles are neighbours in the finished picture and currently stand in the right
// order along that axis, however far apart. Correct rows 1 and 2 now at rows 0 and 3 give true; at
// rows 3 and 0 they give false. Equal current coordinates on that axis have no order, so they give
// false.
bool Tile::IsSwappedNeighbors(const Tile& other) const {
    const Vector2Int a = _correctPosition, b = other._correctPosition;
    const Vector2Int ca = _currentPosition, cb = other._currentPosition;
    if (a.x == b.x && std::abs(a.y - b.y) == 1) {
        if (ca.y == cb.y) return false;
        return (ca.y < cb.y) == (a.y < b.y);
    }
    if (a.y == b.y && std::abs(a.x - b.x) == 1) {
        if (ca.x == cb.x) return false;
        return (ca.x < cb.x) == (a.x < b.x);
    }
    return false;
}

void Tile::StopMoving() {
    // Killed before the reset, because a live move would overwrite the position on its next step.
    // A lift in progress is not stopped.
    _moveTween.Kill();
    ResetPosition();
}

void Tile::JumpTo(Vector2Int tilePosition) {
    // The cell changes before the motion starts, so the grid sees the new arrangement while the
    // tile is still in the air.
    SetCurrentPosition(tilePosition);
    const Vector3 to = _grid->GetTargetPosition(tilePosition);
    const Vector3 from = transform()->localPosition();
    // The hop's path: from + (to - from) * t, to.z read anew (a lift in progress is followed), plus
    // 4t - 4t^2 along +z, behind the resting tiles.
    auto hop = [this](const Vector3& a, Vector3 b, float t) {
        // The extra depth is 0 at both ends and peaks at 1 when t = 0.5. OutBounce drops t below 1
        // again near the end, so each bounce dips the tile back a little: t = 0.75 gives 0.75.
        b.z = _localZ;
        transform()->SetLocalPosition(a + (b - a) * t + tf::Vec3::forward * (4 * t - 4 * t * t));
    };
    tf::Tween* tween;
    if (!_hopTween.IsActive()) {
        // The usual case: the ends live on the tile, so the update fits the tween without an allocation.
        _hopFrom = from;
        _hopTo = to;
        tween = tf::Tweens::Value(0.f, 1.f, 0.3f, [this, hop](float t) { hop(_hopFrom, _hopTo, t); });
        _hopTween = tween;
    } else {
        // A hop still running keeps its own ends.
        tween = tf::Tweens::Value(0.f, 1.f, 0.3f, [hop, from, to](float t) { hop(from, to, t); });
    }
    // A value tween is tied to no object by itself; the target is what lets DestroyTile find it.
    _moveTween = tween->SetEase(tf::Ease::OutBounce)->SetTarget(this);
}

void Tile::MoveTo(Vector2Int tilePosition) {
    SetCurrentPosition(tilePosition);
    const Vector3 target = _grid->GetTargetPosition(tilePosition);
    // The lift is read once, so unlike a hop this move keeps heading for the height it started
    // with.
    _moveTween = tf::Tweens::LocalMove(transform(), {target.x, target.y, _localZ}, 0.5f)->SetEase(tf::Ease::OutElastic);
}

void Tile::MoveToCurrentPosition(std::function<void()> onComplete) {
    const Vector3 target = _grid->GetTargetPosition(_currentPosition);
    // A lift still running would go on writing _localZ and the position's z, so it has to be
    // stopped beforehand, for example with StopLift.
    _localZ = 0;
    tf::Tween* tween = tf::Tweens::LocalMove(transform(), target, 0.5f)->SetEase(tf::Ease::OutElastic);
    if (onComplete) tween->OnComplete(std::move(onComplete));
    _moveTween = tween;
}

tf::Tween* Tile::Bump() {
    tf::Sequence* sequence = tf::Tweens::NewSequence();
    // Both punches are inserted at time 0 and so play together. The tile keeps no handle to the
    // sequence; its transform target is how DestroyTile ends it.
    sequence->Insert(0, tf::Tweens::PunchPosition(transform(), {0, 0, -3}, 0.5f, 2, 1));
    sequence->Insert(0, tf::Tweens::PunchScale(transform(), tf::Vector3(1.2f), 0.5f, 2, 1));
    sequence->SetTarget(transform());
    return sequence;
}

void Tile::Elevate(float zPosLocal) {
    // Starts from the present lift, so a change of height midway continues without a jump. Each
    // step rereads the position and replaces z alone, leaving x and y to whatever move is running.
    _zTween = tf::Tweens::Value(_localZ, zPosLocal, 0.2f,
                                [this](float z) {
                                    _localZ = z;
                                    Vector3 p = transform()->localPosition();
                                    p.z = _localZ;
                                    transform()->SetLocalPosition(p);
                                })
                  ->SetTarget(this);
}

void Tile::Lower() {
    // Without this, the old lift and the new one would both write _localZ each frame.
    _zTween.Kill();
    Elevate(0);
}

void Tile::LocalFollow(const Vector3& pos) { transform()->SetLocalPosition({pos.x, pos.y, _localZ}); }

void Tile::Fade(float from, float to) {
    // Two fades in opposite directions would otherwise fight over the same shader value.
    _disableTween.Kill();
    _disableTween = tf::Tweens::Value(from, to, 0.5f,
                                      [this](float value) {
                                          // The renderer is set by CreateMesh; until then a fade
                                          // changes nothing visible.
                                          if (tf::MeshRenderer* r = _meshRenderer.get())
                                              if (tf::Material* m = r->material()) m->SetFloat(Grayscale(), value);
                                      })
                        ->SetTarget(this);
}

void Tile::Disable() {
    // The flag flips at once, so Enabled() doesn't wait for the half-second fade.
    _enabled = false;
    Fade(1, 0);
}

void Tile::Enable() {
    _enabled = true;
    Fade(0, 1);
}

void Tile::DestroyTile() {
    _moveTween.Kill();
    _zTween.Kill();
    _disableTween.Kill();
    // Killing by target also catches tweens without a handle here, such as a bump or a hop whose
    // handle was replaced by a later move. Their callbacks use this tile, so none may outlive it.
    tf::Tweens::Kill(transform());
    tf::Tweens::Kill(this);
    // Hidden at once: a new picture is often dealt in the same frame.
    gameObject()->SetActive(false);
    tf::Destroy(gameObject());
}

}  // namespace Game::Scripts::TilePuzzle
