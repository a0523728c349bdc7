#include "_Game/autoplay/PuzzleBot.h"

#include "_Game/Menus/MenuStart.h"
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/TilesGrid.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace Game {

TF_REGISTER_TYPE(PuzzleBot, "PuzzleBot", "Game.PuzzleBot");

using Game::Scripts::TilePuzzle::DragMode;
using Game::Scripts::TilePuzzle::TilePuzzle;
using Game::Scripts::TilePuzzle::TilesGrid;

namespace {

// Moves of one axis: `order[p]` is the correct index of the line at position p. For every maximal run
// of joined lines, the shifts that put it right after its predecessor or right before its successor.
void AxisCandidates(const std::vector<int>& order, DragMode axis, int otherCount, std::vector<PuzzleBot::Plan>& out) {
    const int n = static_cast<int>(order.size());
    std::vector<int> position(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) position[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])] = p;
    for (int p = 0; p < n;) {
        int q = p;
        while (q + 1 < n && order[static_cast<std::size_t>(q + 1)] == order[static_cast<std::size_t>(q)] + 1) ++q;
        const int len = q - p + 1;
        const int first = order[static_cast<std::size_t>(p)];
        const int last = order[static_cast<std::size_t>(q)];
        auto add = [&](int shift) {
            if (shift == 0) return;
            PuzzleBot::Plan plan;
            plan.axis = axis;
            plan.cells = shift;
            // The pressed line is the block's first; the other coordinate is picked later.
            plan.cell = axis == DragMode::Vertical ? tf::Vector2Int(otherCount, p) : tf::Vector2Int(p, otherCount);
            out.push_back(plan);
        };
        if (first > 0) {  // after the line that belongs before the block
            const int r = position[static_cast<std::size_t>(first - 1)];
            add(r < p ? r + 1 - p : r - len + 1 - p);
        }
        if (last < n - 1) {  // before the line that belongs after it
            const int r = position[static_cast<std::size_t>(last + 1)];
            add(r > q ? r - len - p : r - p);
        }
        p = q + 1;
    }
}

}  // namespace

std::vector<PuzzleBot::Plan> PuzzleBot::CandidateDrags(const TilesGrid& grid) {
    std::vector<Plan> out;
    const int W = grid.Width(), H = grid.Height();
    std::vector<int> rows, cols;
    for (int y = 0; y < H; ++y) {
        const auto* t = grid.GetTile(0, y);
        if (!t) return {};
        rows.push_back(t->CorrectPosition().y);
    }
    for (int x = 0; x < W; ++x) {
        const auto* t = grid.GetTile(x, 0);
        if (!t) return {};
        cols.push_back(t->CorrectPosition().x);
    }
    // The other coordinate is a placeholder (the line length) until Update picks the pressed tile.
    AxisCandidates(rows, DragMode::Vertical, W, out);
    AxisCandidates(cols, DragMode::Horizontal, H, out);
    return out;
}

void PuzzleBot::Awake() {
    touches_ = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    tf::Log::Info("[PuzzleBot] playing the puzzle through scripted touches");
}

bool PuzzleBot::ReadyToPlay(const TilePuzzle& puzzle) const {
    if (!puzzle.IsReady() || puzzle.IsCompleted() || !puzzle.IsEnabled() || puzzle.IsMoving()) return false;
    const tf::Camera* camera = puzzle.overlayCamera.get();
    if (!camera) return false;
    // Shown and settled: the camera frames the puzzle and is not on its way somewhere.
    return std::fabs(camera->transform()->position().y) < 1e-3f && !tf::Tweens::IsTweening(camera->transform());
}

void PuzzleBot::Update() {
    // Someone else took over the input source: the bot has nothing left to play with.
    if (!touches_ || tf::Input::source() != touches_) return;
    if (dragging_) {
        if (!touches_->finished()) return;
        dragging_ = false;
        ++drags_;
        resumeAt_ = tf::Time::unscaledTimeAsDouble() + pauseAfterRelease;
        Released.Invoke(current_);
        return;
    }
    if (tapping_) {
        if (!touches_->finished()) return;
        tapping_ = false;
        resumeAt_ = tf::Time::unscaledTimeAsDouble() + pauseAfterRelease;
        return;
    }
    if (tf::Time::unscaledTimeAsDouble() < resumeAt_) return;
    // A level waiting for its first touch: tap the start menu as a player would.
    if (const auto* start = Menus::MenuStart::Existing();
        start && start->State() == MorvalenTools::Menus::Menu::States::Shown) {
        const tf::Vector2 centre(static_cast<float>(tf::Screen::width()) / 2, static_cast<float>(tf::Screen::height()) / 2);
        touches_->Now().Down(0, centre);
        touches_->After(2).Up(0, centre);
        tapping_ = true;
        ++taps_;
        return;
    }
    // The level's puzzle, found anew once a reload took the last one away.
    if (!puzzle_) puzzle_ = tf::FindObjectOfType<TilePuzzle>();
    TilePuzzle* puzzle = puzzle_.get();
    if (!puzzle || !ReadyToPlay(*puzzle)) return;

    const TilesGrid& grid = puzzle->Grid();
    std::vector<Plan> plans = CandidateDrags(grid);
    if (plans.empty()) return;
    Plan plan = plans[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(plans.size())))];
    // Any tile of the block's first line: the puzzle captures the whole block from it.
    if (plan.axis == DragMode::Vertical)
        plan.cell.x = rng_.Range(0, grid.Width());
    else
        plan.cell.y = rng_.Range(0, grid.Height());
    // The pressed tile must be at rest: the drag follows from where it stands at the press.
    const auto* tile = grid.GetTile(plan.cell);
    if (!tile) return;
    const tf::Vector3 rest = grid.GetTargetPosition(plan.cell);
    const tf::Vector3 at = tile->transform()->localPosition();
    if (std::fabs(at.x - rest.x) > 1e-3f || std::fabs(at.y - rest.y) > 1e-3f) return;
    Script(*puzzle, plan);
}

void PuzzleBot::Script(const TilePuzzle& puzzle, const Plan& plan) {
    const TilesGrid& grid = puzzle.Grid();
    const tf::Vector2Int target = plan.axis == DragMode::Vertical ? plan.cell + tf::Vector2Int(0, plan.cells)
                                                                  : plan.cell + tf::Vector2Int(plan.cells, 0);
    const tf::Vector3 a = puzzle.LocalToScreenPoint(grid.GetTargetPosition(plan.cell));
    const tf::Vector3 b = puzzle.LocalToScreenPoint(grid.GetTargetPosition(target));
    const tf::Vector2 from(a.x, a.y), to(b.x, b.y);
    const tf::Vector2 dir = glm::length(to - from) > 0 ? glm::normalize(to - from) : tf::Vector2(0);

    touches_->Now().Down(0, from);
    touches_->After(1).Move(0, from + dir * nudgePixels);
    const int frames = std::max(moveFrames, 1);
    for (int i = 1; i <= frames; ++i)
        touches_->After(1).Move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    touches_->After(1).Up(0, to);
    current_ = plan;
    dragging_ = true;
}

PuzzleBot* InstallPuzzleBot(std::uint32_t seed) {
    if (auto* existing = tf::FindObjectOfType<PuzzleBot>(true)) return existing;
    tf::GameObject* object = tf::GameObject::Create("PuzzleBot");
    tf::DontDestroyOnLoad(object);
    auto* bot = object->AddComponent<PuzzleBot>();
    bot->Seed(seed);
    return bot;
}

}  // namespace Game
