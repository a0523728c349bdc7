#include "_Game/autoplay/PuzzleBot.h"

#include "_Game/Menus/MenuDefeat.h"
#include "_Game/Menus/MenuStart.h"
#include "_Game/Menus/MenuVictory.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "_Game/tile_puzzle/Tile.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/PuzzleDifficulty.h"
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

#include <algorithm>
#include <cmath>

namespace Game {

TF_REGISTER_TYPE(PuzzleBot, "PuzzleBot", "Game.PuzzleBot");

using Game::Scripts::TilePuzzle::DragMode;
using Game::Scripts::TilePuzzle::PuzzleDifficulty;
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

bool PuzzleBot::ReadyToPlay(const TilePuzzle& puzzle) const { return !puzzle.IsMoving() && Playable(puzzle); }

bool PuzzleBot::Playable(const TilePuzzle& puzzle) const {
    if (!puzzle.IsReady() || puzzle.IsCompleted() || !puzzle.IsEnabled()) return false;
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
        const float think = profile_ ? std::max(pauseAfterRelease, PlayerProfile::Draw(rng_, profile_->thinkSeconds, profile_->thinkSpread))
                                     : pauseAfterRelease + (1 - skill) * 2.5f;
        resumeAt_ = tf::Time::unscaledTimeAsDouble() + think;
        Released.Invoke(current_);
        return;
    }
    if (tapping_) {
        if (!touches_->finished()) return;
        tapping_ = false;
        resumeAt_ = tf::Time::unscaledTimeAsDouble() + pauseAfterRelease;
        return;
    }
    if (tap_ && touches_->finished()) {
        touches_->Now().Down(0, *tap_);
        touches_->After(2).Up(0, *tap_);
        tap_.reset();
        tapping_ = true;
        ++taps_;
        return;
    }
    // A profile watches the puzzle even while it waits: it reacts when the puzzle comes back.
    if (profile_) {
        if (!puzzle_) puzzle_ = tf::FindObjectOfType<TilePuzzle>();
        if (const TilePuzzle* p = puzzle_.get(); !p || !Playable(*p)) wasPlayable_ = false;
    }
    if (tf::Time::unscaledTimeAsDouble() < resumeAt_ || !touches_->finished()) return;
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
    // A level's end: the victory or defeat screen's button, pressed once the menu has settled.
    if (auto point = EndMenuButton()) {
        touches_->Now().Down(0, *point);
        touches_->After(2).Up(0, *point);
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
    if (profile_) {
        // A fresh picture is read first; a puzzle that comes back (the next zone) takes a reaction.
        const bool fresh = FreshPicture(*puzzle);
        if (fresh || !wasPlayable_) {
            float wait = fresh ? PlayerProfile::Draw(rng_, profile_->readSeconds, profile_->thinkSpread) : 0;
            if (!wasPlayable_) wait += PlayerProfile::Draw(rng_, profile_->reactionSeconds, profile_->thinkSpread);
            wasPlayable_ = true;
            resumeAt_ = tf::Time::unscaledTimeAsDouble() + wait;
            return;
        }
        Plan plan;
        if (!ProfileDrag(grid, plans, plan)) return;
        const float cells = static_cast<float>(std::max(std::abs(plan.cells), 1));
        const float seconds = PlayerProfile::Draw(rng_, profile_->dragSeconds + profile_->dragSecondsPerCell * (cells - 1),
                                                  profile_->dragSpread);
        const bool early = rng_.NextFloat01() < profile_->earlyReleaseShare;
        ScriptProfile(*puzzle, plan, seconds, early ? kEarlyReach / cells : 1.f);
        return;
    }
    Plan plan = plans[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(plans.size())))];
    if (skill < 1 && rng_.Range(0.f, 1.f) < (1 - skill) * 0.6f && RandomDrag(grid, plan)) {
        Script(*puzzle, plan);
        return;
    }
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
    ScriptDrag(puzzle, plan, std::max(moveFrames + static_cast<int>((1 - skill) * 24), 1), 1.f);
}

void PuzzleBot::ScriptProfile(const TilePuzzle& puzzle, const Plan& plan, float seconds, float reach) {
    // The press and the nudge take two frames of the drag's time; the rest is the move.
    ScriptDrag(puzzle, plan, std::max(static_cast<int>(std::lround(seconds * 60.f)) - 2, 1), reach);
}

void PuzzleBot::ScriptDrag(const TilePuzzle& puzzle, const Plan& plan, int frames, float reach) {
    const TilesGrid& grid = puzzle.Grid();
    const tf::Vector2Int target = plan.axis == DragMode::Vertical ? plan.cell + tf::Vector2Int(0, plan.cells)
                                                                  : plan.cell + tf::Vector2Int(plan.cells, 0);
    const tf::Vector3 a = puzzle.LocalToScreenPoint(grid.GetTargetPosition(plan.cell));
    const tf::Vector3 b = puzzle.LocalToScreenPoint(grid.GetTargetPosition(target));
    const tf::Vector2 from(a.x, a.y), to = from + (tf::Vector2(b.x, b.y) - from) * reach;
    const tf::Vector2 dir = glm::length(to - from) > 0 ? glm::normalize(to - from) : tf::Vector2(0);

    touches_->Now().Down(0, from);
    touches_->After(1).Move(0, from + dir * nudgePixels);
    for (int i = 1; i <= frames; ++i)
        touches_->After(1).Move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    touches_->After(1).Up(0, to);
    current_ = plan;
    dragging_ = true;
    Started.Invoke(plan);
}

namespace {
template <class M>
std::optional<tf::Vector2> ButtonOf(const M* menu) {
    if (!menu || menu->State() != MorvalenTools::Menus::Menu::States::Shown || !menu->_button) return std::nullopt;
    const tf::Vector3 p = menu->_button->transform()->position();
    const auto* canvas = menu->_button->gameObject()->template GetComponentInParent<tf::Canvas>();
    const tf::Camera* camera = canvas ? canvas->renderCamera() : nullptr;
    if (!camera) return tf::Vector2(p.x, p.y);  // an overlay canvas lays out in pixels
    const tf::Vector3 s = camera->WorldToScreenPoint(p);
    return tf::Vector2(s.x, s.y);
}
}  // namespace

std::optional<tf::Vector2> PuzzleBot::EndMenuButton() const {
    if (auto p = ButtonOf(Menus::MenuVictory::Existing())) return p;
    return ButtonOf(Menus::MenuDefeat::Existing());
}

// A drag of a random line by a random number of cells: what a hesitant player does.
bool PuzzleBot::RandomDrag(const TilesGrid& grid, Plan& plan) {
    const bool rows = rng_.Range(0, 2) == 0;
    const int n = rows ? grid.Height() : grid.Width();
    if (n < 2) return false;
    const int line = rng_.Range(0, n);
    int to = rng_.Range(0, n - 1);
    if (to >= line) ++to;
    plan.axis = rows ? DragMode::Vertical : DragMode::Horizontal;
    plan.cell = rows ? tf::Vector2Int(rng_.Range(0, grid.Width()), line) : tf::Vector2Int(line, rng_.Range(0, grid.Height()));
    plan.cells = to - line;
    return grid.GetTile(plan.cell) != nullptr;
}

bool PuzzleBot::FreshPicture(const TilePuzzle& puzzle) {
    if (seenPuzzle_.get() == &puzzle && seenDeal_ == puzzle.Deals()) return false;
    seenPuzzle_ = tf::Ref<TilePuzzle>(const_cast<TilePuzzle*>(&puzzle));
    seenDeal_ = puzzle.Deals();
    return true;
}

namespace {
// The joins of one axis (by the correct index of their first line).
std::vector<int> Joins(const std::vector<int>& order) {
    std::vector<int> out;
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i + 1] == order[i] + 1) out.push_back(order[i]);
    return out;
}

// What a plan does to its axis' order.
std::vector<int> After(const TilesGrid& grid, const PuzzleBot::Plan& plan) {
    std::vector<int> order;
    if (plan.axis == DragMode::Vertical) {
        PuzzleDifficulty::RowOrder(grid, order);
        PuzzleDifficulty::MoveBlock(order, plan.cell.y, plan.cells);
    } else {
        PuzzleDifficulty::ColumnOrder(grid, order);
        PuzzleDifficulty::MoveBlock(order, plan.cell.x, plan.cells);
    }
    return order;
}
}  // namespace

bool PuzzleBot::ProfileDrag(const TilesGrid& grid, const std::vector<Plan>& plans, Plan& plan) {
    if (rng_.NextFloat01() < profile_->wrongDragShare) {
        // A drag that makes no new join: a few random tries, else a right one after all.
        for (int tries = 0; tries < 8; ++tries) {
            if (!RandomDrag(grid, plan)) break;
            std::vector<int> before;
            if (plan.axis == DragMode::Vertical)
                PuzzleDifficulty::RowOrder(grid, before);
            else
                PuzzleDifficulty::ColumnOrder(grid, before);
            const std::vector<int> old = Joins(before), now = Joins(After(grid, plan));
            const bool adds = std::any_of(now.begin(), now.end(), [&](int j) { return std::find(old.begin(), old.end(), j) == old.end(); });
            if (!adds && before != After(grid, plan)) return true;
        }
    }
    std::vector<Plan> choice = plans;
    if (profile_->plansAhead) {
        // Only the drags of a shortest solution: each takes the axis one drag nearer.
        std::vector<int> rows, cols;
        PuzzleDifficulty::RowOrder(grid, rows);
        PuzzleDifficulty::ColumnOrder(grid, cols);
        const int r = PuzzleDifficulty::MinimumMoves(rows), c = PuzzleDifficulty::MinimumMoves(cols);
        std::vector<Plan> best;
        for (const Plan& p : plans)
            if (PuzzleDifficulty::MinimumMoves(After(grid, p)) == (p.axis == DragMode::Vertical ? r : c) - 1) best.push_back(p);
        if (!best.empty()) choice.swap(best);
    }
    plan = choice[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(choice.size())))];
    if (plan.axis == DragMode::Vertical)
        plan.cell.x = rng_.Range(0, grid.Width());
    else
        plan.cell.y = rng_.Range(0, grid.Height());
    const auto* tile = grid.GetTile(plan.cell);
    if (!tile) return false;
    const tf::Vector3 rest = grid.GetTargetPosition(plan.cell);
    const tf::Vector3 at = tile->transform()->localPosition();
    return std::fabs(at.x - rest.x) <= 1e-3f && std::fabs(at.y - rest.y) <= 1e-3f;
}

void PuzzleBot::Tap(tf::Vector2 screenPoint) { tap_ = screenPoint; }

PuzzleBot* InstallPuzzleBot(std::uint32_t seed) {
    if (auto* existing = tf::FindObjectOfType<PuzzleBot>(true)) return existing;
    tf::GameObject* object = tf::GameObject::Create("PuzzleBot");
    tf::DontDestroyOnLoad(object);
    auto* bot = object->AddComponent<PuzzleBot>();
    bot->Seed(seed);
    return bot;
}

}  // namespace Game
