// Tile: the face and depth meshes, the grey state, and every motion with its timing.
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace {

using Game::Scripts::TilePuzzle::Tile;
using Game::Scripts::TilePuzzle::TilesGrid;
using tf::Vector2;
using tf::Vector2Int;
using tf::Vector3;

// Builds small grids of tiles in a simulated engine and checks their meshes, their fade between
// grey and colour, and their motion over time. Make() sets up a grid for a level, At() picks a
// tile from it, and RunFor() or Frame() moves the tweens on. A tile keeps a grid cell, a lift
// value and its transform position apart, and many checks turn on when these agree or differ. Cell
// positions come from the grid, so expected end points are asked of it rather than written out.
class TileTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<tf::EngineRunner>();
        parent = tf::GameObject::Create("BackPlane")->transform();
        face = tf::Material::Create("TileFace");
        depth = tf::Material::Create("TileDepth");
    }
    void Make(int level, bool enabled = true, tf::Rect rect = tf::Rect(0, 0, 1, 1)) {
        // Clears the previous tiles so a test can call Make() repeatedly; pointers taken from At()
        // before that must not be used again.
        grid.DestroyTiles();
        grid.Setup(level, enabled, parent, {0, 0}, {10, 10}, 1, rect, face, depth);
    }
    // Tiles are listed row by row from the top, so the index is x + y * columns.
    Tile* At(int i) const { return grid.Tiles()[static_cast<std::size_t>(i)].get(); }
    // Reads the renderer's own material, where 0 is grey and 1 is full colour.
    static float Gray(Tile* t) { return t->faceRenderer()->material()->GetFloat(Tile::Grayscale()); }
    static float Z(Tile* t) { return t->transform()->localPosition().z; }

    // Declared first and so destroyed last, after the grid and the materials.
    std::unique_ptr<tf::EngineRunner> runner;
    tf::Transform* parent = nullptr;
    std::shared_ptr<tf::Material> face, depth;
    TilesGrid grid;
};

TEST_F(TileTest, FaceUVsCutTheShownRectangleByCorrectCell) {
    struct Case {
        int level;
        tf::Rect rect;
        int index;  // tile list index
        bool flip;
        float uLeft, uRight, vTop, vBottom;
    };
    // The rectangle is x, y, width, height, with v growing upwards. For {0.1, 0.2, 0.8, 0.6} in a
    // 2 x 2 grid, tile 1 is top right: u runs from 0.1 + 0.4 = 0.5 to 0.9, and v from 0.8 down to
    // 0.5. Flipping mirrors u within the whole rectangle, not within the tile, so 0.5 stays and
    // 0.9 becomes 0.1.
    const Case cases[] = {
        {0, {0, 0, 1, 1}, 0, false, 0, 0.5f, 1, 0.5f},
        {0, {0, 0, 1, 1}, 0, true, 1, 0.5f, 1, 0.5f},
        {0, {0, 0, 1, 1}, 3, false, 0.5f, 1, 0.5f, 0},
        {0, {0, 0, 1, 1}, 3, true, 0.5f, 0, 0.5f, 0},
        {1, {0, 0, 1, 1}, 5, false, 0.5f, 1, 1.f / 3, 0},        // 2 x 3, bottom right
        {0, {0.1f, 0.2f, 0.8f, 0.6f}, 1, false, 0.5f, 0.9f, 0.8f, 0.5f},
        {0, {0.1f, 0.2f, 0.8f, 0.6f}, 1, true, 0.5f, 0.1f, 0.8f, 0.5f},
    };
    for (const Case& c : cases) {
        Make(c.level, true, c.rect);
        Tile* t = At(c.index);
        // Make() has already built the unflipped mesh, so only the flipped cases build it again.
        if (c.flip) t->CreateMesh(true);
        const auto& uv = t->GetComponent<tf::MeshFilter>()->sharedMesh()->uv();
        ASSERT_EQ(uv.size(), 4u);
        const std::string where = fmt::format("level {} tile {} flip {}", c.level, c.index, c.flip);
        // The corners go clockwise from top left: top left, top right, bottom right, bottom left.
        EXPECT_NEAR(uv[0].x, c.uLeft, 1e-6) << where;
        EXPECT_NEAR(uv[1].x, c.uRight, 1e-6) << where;
        EXPECT_NEAR(uv[2].x, c.uRight, 1e-6) << where;
        EXPECT_NEAR(uv[3].x, c.uLeft, 1e-6) << where;
        EXPECT_NEAR(uv[0].y, c.vTop, 1e-6) << where;
        EXPECT_NEAR(uv[1].y, c.vTop, 1e-6) << where;
        EXPECT_NEAR(uv[2].y, c.vBottom, 1e-6) << where;
        EXPECT_NEAR(uv[3].y, c.vBottom, 1e-6) << where;
    }
}

TEST_F(TileTest, MeshesHaveTheTabledVerticesAndIndexOrders) {
    Make(1);  // tiles 5 x 10/3
    Tile* t = At(0);
    const auto& faceMesh = *t->GetComponent<tf::MeshFilter>()->sharedMesh();
    // Half of the tile's 5 x 10/3 size, as the mesh is centred on the tile.
    const float x = 2.5f, y = 5.f / 3;
    EXPECT_EQ(faceMesh.vertices(), (std::vector<Vector3>{{-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0}}));
    EXPECT_EQ(faceMesh.triangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(faceMesh.normals().size(), 4u);

    tf::Transform* depthObject = t->transform()->Find("depth_object");
    ASSERT_NE(depthObject, nullptr);
    EXPECT_EQ(depthObject->localPosition(), tf::Vec3::zero);
    const auto& box = *depthObject->gameObject()->GetComponent<tf::MeshFilter>()->sharedMesh();
    EXPECT_EQ(box.vertices(), (std::vector<Vector3>{{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0},
                                                    {-x, -y, 1}, {x, -y, 1}, {x, y, 1}, {-x, y, 1}}));
    // u is 0 on the four front corners and 1 on the four back ones, so it runs along the depth of
    // the box.
    EXPECT_EQ(box.uv(), (std::vector<Vector2>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}));
    // Ten triangles make five sides: back, left, right, bottom and top. The front at z = 0 is left
    // open, because the face mesh lies there.
    EXPECT_EQ(box.triangles(), (std::vector<std::uint32_t>{4, 5, 6, 6, 7, 4, 0, 4, 7, 7, 3, 0, 6, 5, 1, 1, 2, 6,
                                                           0, 1, 5, 5, 4, 0, 2, 3, 7, 7, 6, 2}));
    EXPECT_EQ(depthObject->gameObject()->GetComponent<tf::MeshRenderer>()->sharedMaterial(), depth);
}

TEST_F(TileTest, WithoutFaceMaterialNothingIsBuilt) {
    tf::GameObject* object = tf::GameObject::Create("bare");
    Tile* t = Tile::AddTo(*object);
    t->SetGrid(&grid);
    t->SetMaterial(depth);
    t->CreateMesh(false);
    // The grid and the depth material alone are not enough: neither the face mesh nor the depth
    // child may appear.
    EXPECT_EQ(object->GetComponent<tf::MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_EQ(object->transform()->childCount(), 0);
}

TEST_F(TileTest, EachTileFadesItsOwnMaterialCopy) {
    Make(0, /*enabled=*/false);
    EXPECT_EQ(Gray(At(0)), 0.f);
    // The tile must not hold the material passed to Setup, or a fade on one tile would show on all
    // that share it.
    EXPECT_NE(At(0)->faceRenderer()->material(), face.get());
    EXPECT_NE(At(0)->faceRenderer()->material(), At(1)->faceRenderer()->material());
    At(0)->Enable();
    // 0.25 s falls inside the fade and 0.55 s lies past its end.
    runner->RunFor(0.25f);
    EXPECT_GT(Gray(At(0)), 0.3f);
    EXPECT_LT(Gray(At(0)), 1.f);
    EXPECT_EQ(Gray(At(1)), 0.f);
    runner->RunFor(0.3f);
    EXPECT_EQ(Gray(At(0)), 1.f);
    EXPECT_TRUE(At(0)->Enabled());

    // Disabling during an enable restarts from full colour, not from where the fade stood.
    At(1)->Enable();
    runner->RunFor(0.1f);
    const float partway = Gray(At(1));
    // The fade has to be clearly short of 1 here; otherwise a value above 0.9 after Disable()
    // would not prove a restart.
    EXPECT_LT(partway, 0.9f);
    At(1)->Disable();
    runner->Frame();
    EXPECT_GT(Gray(At(1)), 0.9f);  // one frame of a fade from 1
    EXPECT_GT(Gray(At(1)), partway + 0.2f);
    runner->RunFor(0.5f);
    EXPECT_EQ(Gray(At(1)), 0.f);
    EXPECT_FALSE(At(1)->Enabled());
}

TEST_F(TileTest, LiftsFollowTheLaterTweenAndFollowingKeepsTheLift) {
    Make(0);
    Tile* t = At(0);
    t->Elevate(Tile::kDraggedLift);
    runner->RunFor(0.25f);
    EXPECT_FLOAT_EQ(Z(t), -0.5f);
    EXPECT_FLOAT_EQ(t->LocalZ(), -0.5f);
    // Only x and y are taken from the target; its z of 7 gives way to the lift of -0.5.
    t->LocalFollow({3, 4, 7});
    EXPECT_EQ(t->transform()->localPosition(), Vector3(3, 4, -0.5f));

    // Lower then Elevate in one frame: both run, the later wins.
    t->Lower();
    t->Elevate(Tile::kAimingLift);
    runner->RunFor(0.1f);
    // The bound is -0.35: the tile stays near the aiming lift instead of following Lower() towards
    // 0.
    EXPECT_LT(Z(t), -0.4f + 0.05f);
    runner->RunFor(0.15f);
    EXPECT_FLOAT_EQ(Z(t), -0.4f);
    EXPECT_FLOAT_EQ(t->LocalZ(), -0.4f);
}

TEST_F(TileTest, SnapBackDropsTheLiftAtOnceAndEndsOnTheCell) {
    Make(0);
    Tile* t = At(0);
    t->Elevate(-0.5f);
    runner->RunFor(0.25f);
    t->LocalFollow({1, 1, 0});
    bool done = false;
    t->MoveToCurrentPosition([&] { done = true; });
    // The lift value is cleared by the call itself, before any frame has run.
    EXPECT_EQ(t->LocalZ(), 0.f);
    // Not finished after 0.45 s but finished after 0.55 s, so the callback is tied to the end of
    // the motion.
    runner->RunFor(0.45f);
    EXPECT_FALSE(done);
    runner->RunFor(0.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->transform()->localPosition(), grid.GetTargetPosition(t->CurrentPosition()));
}

TEST_F(TileTest, ResetKeepsTheLiftValueAndAJumpLandsAtIt) {
    Make(0);
    Tile* t = At(0);
    t->Elevate(-0.4f);
    runner->RunFor(0.25f);
    // The transform goes back to z = 0 while the lift value stays at -0.4, and the jump below ends
    // at that value.
    t->ResetPosition();
    EXPECT_EQ(Z(t), 0.f);
    EXPECT_FLOAT_EQ(t->LocalZ(), -0.4f);

    // The hop passes behind (positive z) in the middle and lands on the new cell at the lift.
    t->JumpTo({1, 1});
    // The cell changes when the hop starts, not when it lands.
    EXPECT_EQ(t->CurrentPosition(), Vector2Int(1, 1));
    // Starts below the lift of -0.4, so real frames replace it. The largest z is kept because the
    // frame of the deepest point is not fixed.
    float deepest = -1;
    for (int i = 0; i < 17; ++i) {
        runner->Frame();
        deepest = std::max(deepest, Z(t));
    }
    EXPECT_GT(deepest, 0.3f);
    runner->RunFor(0.1f);
    const Vector3 end = grid.GetTargetPosition(1, 1);
    EXPECT_NEAR(t->transform()->localPosition().x, end.x, 1e-5);
    EXPECT_NEAR(t->transform()->localPosition().y, end.y, 1e-5);
    EXPECT_NEAR(Z(t), -0.4f, 1e-5);
    EXPECT_FALSE(t->moveTween().IsActive());
}

TEST_F(TileTest, AHopStartedOverAnotherLeavesEachItsOwnEnds) {
    Make(0);
    Tile* t = At(0);  // at (0, 0)
    t->JumpTo({1, 0});
    runner->Frame();
    t->JumpTo({1, 1});  // not stopped first: both hops run, the later applied last
    runner->Frame();
    t->StopMoving();  // stops only the later one
    // Stopping snaps to the tile's current cell, which the second call set to (1, 1).
    EXPECT_EQ(t->transform()->localPosition(), grid.GetTargetPosition(1, 1));
    runner->RunFor(0.35f);
    // The first hop went on to its own end.
    EXPECT_NEAR(t->transform()->localPosition().x, grid.GetTargetPosition(1, 0).x, 1e-5);
    EXPECT_NEAR(t->transform()->localPosition().y, grid.GetTargetPosition(1, 0).y, 1e-5);
    // The transform now stands at (1, 0) while the cell is still (1, 1): an older hop left running
    // moves the tile away from its recorded cell. Stop the first hop before starting another if
    // the two must agree.
    EXPECT_EQ(t->CurrentPosition(), Vector2Int(1, 1));
}

TEST_F(TileTest, MoveToKeepsTheLiftAndStopMovingSnaps) {
    Make(0);
    Tile* t = At(3);
    t->Elevate(-0.5f);
    runner->RunFor(0.25f);
    t->MoveTo({0, 0});
    runner->RunFor(0.6f);
    // x and y are those of the cell, but z is still the lift.
    EXPECT_EQ(t->transform()->localPosition(), (Vector3{grid.GetTargetPosition(0, 0).x, grid.GetTargetPosition(0, 0).y, -0.5f}));
    t->MoveTo({1, 1});
    runner->RunFor(0.1f);
    t->StopMoving();
    EXPECT_FALSE(t->moveTween().IsActive());
    // Compared with the whole target, z included, so stopping also takes the tile out of its
    // lifted position.
    EXPECT_EQ(t->transform()->localPosition(), grid.GetTargetPosition(1, 1));
    // One more frame shows that no tween is left to pull the tile off the cell.
    runner->Frame();
    EXPECT_EQ(t->transform()->localPosition(), grid.GetTargetPosition(1, 1));
}

TEST_F(TileTest, NeighbourTests) {
    Make(4);  // 5 x 5
    // In five columns, cell (1, 1) is index 6, its right neighbour 7, the one below 11 and the
    // diagonal one 12.
    Tile* a = At(1 + 1 * 5);  // belongs at (1, 1)
    Tile* right = At(2 + 1 * 5);
    Tile* down = At(1 + 2 * 5);
    Tile* diagonal = At(2 + 2 * 5);
    EXPECT_TRUE(a->IsRightSideNeighbor(*right));
    // The question has a direction: the argument must belong to the right of the caller, not the
    // other way round.
    EXPECT_FALSE(right->IsRightSideNeighbor(*a));
    EXPECT_FALSE(a->IsRightSideNeighbor(*down));
    EXPECT_TRUE(a->IsDownSideNeighbor(*down));
    EXPECT_FALSE(down->IsDownSideNeighbor(*a));
    EXPECT_FALSE(a->IsDownSideNeighbor(*diagonal));

    struct Case { Tile* other; Vector2Int aAt, otherAt; bool swapped; };
    // True when two tiles that belong side by side stand in their right order on the shared row or
    // column, whatever the gap: rows 1 and 4 pass, rows 3 and 0 do not.
    const Case cases[] = {
        {down, {1, 1}, {1, 2}, true},    // in order
        {down, {1, 1}, {1, 4}, true},    // in order, apart
        {down, {1, 3}, {1, 0}, false},   // reversed
        {down, {1, 2}, {4, 2}, false},   // same row
        {right, {0, 0}, {3, 0}, true},
        {right, {3, 0}, {0, 0}, false},
        {right, {2, 2}, {2, 4}, false},  // same column
        {diagonal, {0, 0}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        a->SetCurrentPosition(c.aAt);
        c.other->SetCurrentPosition(c.otherAt);
        EXPECT_EQ(a->IsSwappedNeighbors(*c.other), c.swapped);
        // Asked from the other tile, the answer has to be the same.
        EXPECT_EQ(c.other->IsSwappedNeighbors(*a), c.swapped);
    }
}

TEST_F(TileTest, DestroyTileEndsItsTweensAndItsObject) {
    Make(0);
    Tile* t = At(0);
    t->Elevate(-0.5f);
    t->JumpTo({1, 0});
    t->Disable();
    tf::TweenHandle bump = t->Bump();
    // The handles are copied while the tile is alive, as it cannot be asked for them after
    // DestroyTile().
    tf::TweenHandle move = t->moveTween(), lift = t->zTween(), fade = t->disableTween();
    tf::Ref<tf::GameObject> object = t->gameObject();
    tf::Ref<tf::GameObject> depthObject = t->transform()->Find("depth_object")->gameObject();
    t->DestroyTile();
    // Checked before any frame runs: a tween still active then would go on to move or fade a tile
    // that is being destroyed.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(lift.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(bump.IsActive());
    // The references to the tile and its depth child are tested after a frame, when both objects
    // must be gone.
    runner->Frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(depthObject);
}

}  // namespace
