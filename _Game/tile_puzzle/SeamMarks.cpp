/*
 * Shows the current wrong seams by laying out dashes afresh on every Update, taken from a pool
 * that only Clear empties. Update walks the column seams, then the row seams, and asks Dash for
 * entries 0, 1, 2 and so on; Dash creates an entry when it is first needed, together with the one
 * mesh and one material that the dashes share. Entries beyond the last one used are deactivated,
 * not destroyed, so a pool entry has no lasting tie to a particular seam.
 */
#include "_Game/tile_puzzle/SeamMarks.h"

#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/core/Accessibility.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace Game::Scripts::TilePuzzle {

namespace {
constexpr float kNearer = -0.03f;  // local z: just in front of the tiles' faces
const tf::Color kDark(0.118f, 0.165f, 0.227f, 1);
}  // namespace

// The dashes are children of the puzzle: they go with it.
SeamMarks::~SeamMarks() = default;

// Keeps mesh_ and material_, so dashes made after a Clear share the same two assets again.
void SeamMarks::Clear() {
    for (auto& d : dashes_)
        if (tf::GameObject* g = d.get()) tf::Destroy(g);
    dashes_.clear();
    shown_ = 0;
}

// Returns the pooled dash, or null when the grid has no parent or no tile with a material yet. The
// slot then stays empty and the next Update tries again.
tf::GameObject* SeamMarks::Dash(std::size_t index, const TilesGrid& grid) {
    while (dashes_.size() <= index) dashes_.emplace_back();
    if (tf::GameObject* g = dashes_[index].get()) return g;
    tf::Transform* parent = grid.Parent();
    if (!parent) return nullptr;
    if (!mesh_) {
        mesh_ = std::make_shared<tf::Mesh>();
        mesh_->SetName("seam_dash");
        mesh_->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        mesh_->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Wound clockwise as seen from negative z, the viewer's side.
        mesh_->SetTriangles({0, 2, 1, 0, 3, 2});
        mesh_->RecalculateNormals();
    }
    if (!material_) {
        // The tiles' own box material, flat dark: lit like them, drawn by the same camera.
        const Tile* any = nullptr;
        for (const auto& t : grid.Tiles())
            if ((any = t.get())) break;
        if (!any || !any->Material()) return nullptr;
        // A copy, so that the texture and colour set below do not reach the tiles themselves.
        material_ = std::make_shared<tf::Material>(*any->Material());
        material_->SetMainTexture(tf::Texture2D::whiteTexture());
        material_->SetColor(kDark);
    }
    tf::GameObject* g = tf::GameObject::Create("seam_dash", parent->gameObject()->scene());
    g->AddComponent<tf::MeshFilter>()->SetMesh(mesh_);
    g->AddComponent<tf::MeshRenderer>()->SetSharedMaterial(material_);
    g->SetLayer(parent->gameObject()->layer());
    g->transform()->SetParent(parent, false);
    dashes_[index] = g;
    return g;
}

void SeamMarks::Update(const TilesGrid& grid, bool settled) {
    std::size_t used = 0;
    if (tf::Accessibility::highContrast && settled && grid.Width() > 0 && grid.Height() > 0) {
        const tf::Vector2 size = grid.TileSize();
        const float thick = kThickness * std::min(std::abs(size.x), std::abs(size.y));
        auto place = [&](tf::Vector3 centre, bool vertical, float length) {
            // kDashes dashes with gaps as long as them, per tile.
            const float step = length / (2 * kDashes);
            for (int k = 0; k < kDashes; ++k) {
                tf::GameObject* d = Dash(used, grid);
                if (!d) return;
                ++used;
                // With length 1 the step is 0.1 and the centres run from -0.4 to 0.4, which leaves
                // half a gap (0.05) at each end. Dashes of tiles that meet end to end therefore
                // stay evenly spaced.
                const float along = -length / 2 + step * (2 * k + 0.5f) + step / 2;
                tf::Vector3 p = centre + (vertical ? tf::Vector3(0, along, 0) : tf::Vector3(along, 0, 0));
                p.z = kNearer;
                d->transform()->SetLocalPosition(p);
                d->transform()->SetLocalScale(vertical ? tf::Vector3(thick, step, 1) : tf::Vector3(step, thick, 1));
                if (!d->activeSelf()) d->SetActive(true);
            }
        };
        // Only whole rows and columns move: row 0 tells the columns' order, column 0 the rows'.
        for (int x = 0; x + 1 < grid.Width(); ++x) {
            const Tile* a = grid.GetTile(x, 0);
            const Tile* b = grid.GetTile(x + 1, 0);
            // For the column order 2 0 1 the seam 2|0 is marked and 0|1 is skipped.
            if (!a || !b || b->CorrectPosition().x == a->CorrectPosition().x + 1) continue;
            for (int y = 0; y < grid.Height(); ++y) {
                // Uses the cells' target positions, not the tiles' transforms, so a tile still in
                // motion does not pull the bar along.
                const tf::Vector3 l = grid.GetTargetPosition(x, y), r = grid.GetTargetPosition(x + 1, y);
                place((l + r) * 0.5f, true, std::abs(size.y));
            }
        }
        for (int y = 0; y + 1 < grid.Height(); ++y) {
            const Tile* a = grid.GetTile(0, y);
            const Tile* b = grid.GetTile(0, y + 1);
            if (!a || !b || b->CorrectPosition().y == a->CorrectPosition().y + 1) continue;
            for (int x = 0; x < grid.Width(); ++x) {
                const tf::Vector3 u = grid.GetTargetPosition(x, y), d = grid.GetTargetPosition(x, y + 1);
                place((u + d) * 0.5f, false, std::abs(size.x));
            }
        }
    }
    // When the option is off or the grid is not settled, used is still 0 and this hides the whole
    // pool.
    for (std::size_t i = used; i < dashes_.size(); ++i)
        if (tf::GameObject* g = dashes_[i].get(); g && g->activeSelf()) g->SetActive(false);
    shown_ = static_cast<int>(used);
}

}  // namespace Game::Scripts::TilePuzzle
