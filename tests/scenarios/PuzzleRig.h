// A tile puzzle built in code for tests and benchmarks: the touch front fed by ScriptedTouches, an
// overlay camera at the origin looking down +z, the spot 17 units in front of it, a thin back-plane
// collider, a fusion feedback player, face and depth materials and a weapon with a generated picture.
// It records both puzzle events and offers the screen points and drags a player would make.
#pragma once

#include "MorvalenTools/touch_input/TouchInputHandler.h"
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/WeaponData.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"

#include <memory>
#include <vector>

namespace puzzle_test {

using Game::Scripts::TilePuzzle::DragMode;
using Game::Scripts::TilePuzzle::Tile;
using Game::Scripts::TilePuzzle::TilePuzzle;
using Game::Scripts::TilePuzzle::TilesGrid;
using Game::Scripts::TilePuzzle::WeaponData;

struct Connection {
    tf::Vector3 screen;
    DragMode direction;
};
struct Completion {
    tf::Vector3 top, bottom, left, right;
};

// A picture with a distinct colour per pixel block, so UV mistakes show.
inline std::shared_ptr<tf::Texture2D> MakePicture(int w = 64, int h = 64) {
    auto tex = std::make_shared<tf::Texture2D>(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, y, tf::Color(static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h), 0.5f));
    tex->Apply();
    return tex;
}

inline std::shared_ptr<WeaponData> MakeWeapon(std::shared_ptr<tf::Texture2D> picture = MakePicture()) {
    auto weapon = std::make_shared<WeaponData>();
    weapon->SetTexture(std::move(picture));
    return weapon;
}

struct PuzzleRig {
    tf::ScriptedTouches* touches = nullptr;
    MorvalenTools::TouchInput::TouchInputHandler* input = nullptr;
    tf::Camera* camera = nullptr;
    tf::Transform* spot = nullptr;
    tf::BoxCollider* plane = nullptr;
    tf::FeedbackPlayer* fusion = nullptr;
    TilePuzzle* puzzle = nullptr;
    std::shared_ptr<WeaponData> weapon;
    std::vector<Connection> connections;
    std::vector<Completion> completions;

    // Builds everything; the puzzle wakes hidden and not dealt.
    void Build() {
        touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
        tf::GameObject* inputObject = tf::GameObject::Create("Input");
        input = inputObject->AddComponent<MorvalenTools::TouchInput::TouchInputHandler>();
        input->SetActive(true);

        tf::GameObject* cameraObject = tf::GameObject::Create("PuzzleCamera");
        camera = cameraObject->AddComponent<tf::Camera>();
        camera->SetFieldOfView(60);

        spot = tf::GameObject::Create("PuzzleSpot")->transform();
        spot->SetPosition({0, 0, 17});

        tf::GameObject* planeObject = tf::GameObject::Create("BackPlane");
        plane = planeObject->AddComponent<tf::BoxCollider>();
        plane->SetSize({80, 80, 0.01f});

        tf::GameObject* fusionObject = tf::GameObject::Create("FusionFeedbacks");
        fusion = fusionObject->AddComponent<tf::FeedbackPlayer>();

        tf::GameObject* puzzleObject = tf::GameObject::Create("TilePuzzle");
        puzzleObject->SetActive(false);  // every field is set before it wakes
        puzzle = puzzleObject->AddComponent<TilePuzzle>();
        puzzle->backPlaneCollider = plane;
        puzzle->spotTransform = spot;
        puzzle->overlayCamera = camera;
        puzzle->fusionFeedbacks = fusion;
        puzzle->tileFaceMaterial = tf::Material::Create("TileFace");
        puzzle->tileMaterial = tf::Material::Create("TileDepth");
        puzzleObject->SetActive(true);

        puzzle->ConnectionValidated.Add([this](tf::Vector3 p, DragMode d) { connections.push_back({p, d}); });
        puzzle->PuzzleCompleted.Add(
            [this](tf::Vector3 t, tf::Vector3 b, tf::Vector3 l, tf::Vector3 r) { completions.push_back({t, b, l, r}); });
        weapon = MakeWeapon();
    }

    // Deals a square puzzle of `level`, shown at once.
    void Deal(int level, float width = 1, float height = 1) {
        puzzle->Setup(width, height, level, weapon);
        tf::Tweens::Kill(camera->transform());  // the hide it started when it woke
        camera->transform()->SetPosition({0, 0, 0});
    }

    const TilesGrid& grid() const { return puzzle->Grid(); }
    // The tile that belongs at (cx, cy).
    Tile* TileOf(int cx, int cy) const {
        return grid().Tiles()[static_cast<std::size_t>(cx + cy * grid().Width())].get();
    }
    tf::Vector2 ScreenOfCell(tf::Vector2Int cell) const {
        tf::Vector3 s = puzzle->LocalToScreenPoint(grid().GetTargetPosition(cell));
        return {s.x, s.y};
    }
    // The picture's centre on the screen (the middle of the layout's puzzle rectangle).
    tf::Vector2 Centre() const {
        tf::Vector3 c = puzzle->LocalToScreenPoint({0, 0, 0});
        return {c.x, c.y};
    }
    // Screen pixels per local unit along y (and x: the camera is square-pixelled).
    float PixelsPerUnit() const {
        tf::Vector3 a = puzzle->LocalToScreenPoint({0, 0, 0});
        tf::Vector3 b = puzzle->LocalToScreenPoint({0, 1, 0});
        return b.y - a.y;
    }

    // A drag starting on `cell`, moving by `cells` tiles along the axis (rows: +1 is one row down;
    // columns: +1 is one column right), over `moves` frames after an 8-pixel axis-choosing move, then
    // released on the following frame. Scheduled from the next frame on; returns the frame count it spans.
    int Drag(tf::Vector2Int cell, DragMode axis, float cells, int moves = 6) {
        const tf::Vector2 from = ScreenOfCell(cell);
        const float unit = PixelsPerUnit();
        const tf::Vector2 step = axis == DragMode::Vertical ? tf::Vector2(0, -grid().TileSize().y * unit)
                                                            : tf::Vector2(grid().TileSize().x * unit, 0);
        const tf::Vector2 nudge = axis == DragMode::Vertical ? tf::Vector2(0, cells < 0 ? 8.f : -8.f)
                                                             : tf::Vector2(cells < 0 ? -8.f : 8.f, 0);
        touches->Now().Down(0, from);
        touches->After(1).Move(0, from + nudge);
        for (int i = 1; i <= moves; ++i)
            touches->After(1).Move(0, from + step * (cells * static_cast<float>(i) / static_cast<float>(moves)));
        touches->After(1).Up(0);
        return moves + 3;
    }
};

// True when the tiles sit at (sigma(cx), tau(cy)) for one column order and one row order, one tile per cell.
inline bool IsRowColumnPermutation(const TilesGrid& grid) {
    const int W = grid.Width(), H = grid.Height();
    std::vector<int> sigma(static_cast<std::size_t>(W), -1), tau(static_cast<std::size_t>(H), -1);
    std::vector<int> seen(static_cast<std::size_t>(W * H), 0);
    for (const auto& ref : grid.Tiles()) {
        const Tile* t = ref.get();
        if (!t) return false;
        const tf::Vector2Int c = t->CorrectPosition(), p = t->CurrentPosition();
        if (p.x < 0 || p.x >= W || p.y < 0 || p.y >= H) return false;
        if (seen[static_cast<std::size_t>(p.x + p.y * W)]++) return false;
        int& sx = sigma[static_cast<std::size_t>(c.x)];
        int& ty = tau[static_cast<std::size_t>(c.y)];
        if (sx == -1) sx = p.x;
        if (ty == -1) ty = p.y;
        if (sx != p.x || ty != p.y) return false;
    }
    return static_cast<int>(grid.Tiles().size()) == W * H;
}

}  // namespace puzzle_test
