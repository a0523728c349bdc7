/*
 * Rearranges the live puzzle through its own grid calls and reports drag counts, for the debug
 * panel. Solving and shuffling share one path: check that the puzzle can be changed, sort the
 * grid's lines, then send the tiles to their new cells. The panel callbacks hold no puzzle
 * pointer, so a scene reload between two presses leaves nothing stale.
 */
#include "_Game/debug/PuzzleDebugSection.h"

#include "_Game/tile_puzzle/PuzzleDifficulty.h"
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugPanel.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace Game::Debug {
namespace {

using Game::Scripts::TilePuzzle::PuzzleDifficulty;
using Game::Scripts::TilePuzzle::Tile;
using Game::Scripts::TilePuzzle::TilePuzzle;
using Game::Scripts::TilePuzzle::TilesGrid;

// A moving puzzle is refused so that no line is swapped under a running move, and the width check
// keeps Arrange from indexing an empty tile list.
bool Dealt(const TilePuzzle& puzzle) {
    return puzzle.IsReady() && !puzzle.IsCompleted() && !puzzle.IsMoving() && puzzle.Grid().Width() > 0;
}

void SettleTiles(TilesGrid& grid) {
    for (const auto& ref : grid.Tiles())
        if (Tile* tile = ref.get()) tile->MoveToCurrentPosition();
}

// Every row and column back in its place. Tiles() is in solved order: entry y * W belongs in row y,
// entry x in column x.
void Arrange(TilesGrid& grid) {
    // One tile stands for its whole line, since swaps move entire rows or columns. With W = 3,
    // entry 6 tells where row 2 is now and entry 2 where column 2 is.
    const auto& tiles = grid.Tiles();
    const int W = grid.Width(), H = grid.Height();
    // Rows before y are already right, so a swap only touches later ones: rows standing as 2, 0, 1
    // become 0, 2, 1 and then 0, 1, 2.
    for (int y = 0; y < H; ++y)
        if (Tile* t = tiles[static_cast<std::size_t>(y * W)].get(); t && t->CurrentPosition().y != y)
            grid.SwapRow(t->CurrentPosition().y, y);
    for (int x = 0; x < W; ++x)
        if (Tile* t = tiles[static_cast<std::size_t>(x)].get(); t && t->CurrentPosition().x != x)
            grid.SwapColumn(t->CurrentPosition().x, x);
}

// Outlives the panel's rows, because the toggle keeps a pointer to it.
bool showSolution = false;

}  // namespace

std::string DragsLine(const TilePuzzle& puzzle) {
    // A completed puzzle still gets its counts, even when it is no longer ready.
    if (!puzzle.IsReady() && !puzzle.IsCompleted()) return "No picture dealt";
    const int left = PuzzleDifficulty::MinimumDrags(puzzle.Grid());
    return fmt::format("Drags: {} made, {} at least (as dealt), {} still needed", puzzle.DragsMade(), puzzle.MinimumDrags(),
                       std::max(left, 0));
}

bool SolvePuzzle(TilePuzzle& puzzle) {
    if (!Dealt(puzzle)) return false;
    TilesGrid& grid = puzzle.Grid();
    // The order matters: the release must come last, so that the puzzle judges a grid already in
    // its solved order.
    Arrange(grid);
    SettleTiles(grid);
    MorvalenTools::TouchInput::FingerTouch release;
    puzzle.OnTouchUp(release);  // the finish a player's last drag would bring
    tf::Log::Info("[Debug] puzzle solved");
    return true;
}

bool ShufflePuzzle(TilePuzzle& puzzle) {
    if (!Dealt(puzzle)) return false;
    Arrange(puzzle.Grid());  // the scramble only breaks joins that exist
    puzzle.Grid().Shuffle();
    SettleTiles(puzzle.Grid());
    tf::Log::Info("[Debug] puzzle shuffled");
    return true;
}

void RegisterPuzzleSection() {
    // Only the address is used, as the key that ties these rows together for removal.
    static const int owner = 0;
    tf::DebugPanel* panel = tf::DebugPanel::Instance();
    if (!panel) return;
    panel->RemoveOwner(&owner);  // once per engine run
    panel->AddButton("Puzzle", "Solve", [] {
        if (auto* p = tf::FindObjectOfType<TilePuzzle>()) SolvePuzzle(*p);
    }, &owner);
    panel->AddButton("Puzzle", "Shuffle", [] {
        if (auto* p = tf::FindObjectOfType<TilePuzzle>()) ShufflePuzzle(*p);
    }, &owner);
    panel->AddToggle("Puzzle", "Show the solution", &showSolution, &owner);
    panel->AddCustom("Puzzle", "solution", [] {
        auto* p = tf::FindObjectOfType<TilePuzzle>();
        if (!p) {
            ImGui::TextDisabled("No puzzle in the scene");
            return;
        }
        ImGui::Text("%d x %d, %.0f %% joined", p->Grid().Width(), p->Grid().Height(), p->Grid().SolvingProgress() * 100);
        ImGui::Text("%s", DragsLine(*p).c_str());
        const auto* weapon = p->WeaponData();
        tf::Texture2D* picture = weapon ? weapon->Texture() : nullptr;
        if (!showSolution || !picture) return;
        const float w = std::min(ImGui::GetContentRegionAvail().x, ImGui::GetFontSize() * 12);
        // Keeps the picture's proportions: 512 x 256 drawn 240 wide is 120 high. The max avoids
        // dividing by a zero width.
        const float h = w * static_cast<float>(picture->height()) / static_cast<float>(std::max(picture->width(), 1));
        // Textures are stored bottom row first.
        ImGui::Image(static_cast<ImTextureID>(picture), ImVec2(w, h), ImVec2(0, 1), ImVec2(1, 0));
    }, &owner);
}

namespace {
const bool registered = [] {
    tf::EngineLoop::AtBoot(&RegisterPuzzleSection, 10);
    return true;
}();
}  // namespace

}  // namespace Game::Debug
