// PuzzleBot: plays the game on its own through the real input path: it taps the start menu whenever a
// level waits for its first touch, and plays the tile puzzle. It installs a
// ScriptedTouches source and, whenever the puzzle is dealt, shown, enabled and idle, reads the grid,
// picks a drag that makes at least one new join and breaks none, and scripts it as a player would:
// press on a tile of the block, move past the 6-pixel threshold along the axis, drag to the target
// cell, release, then wait out the release lock before the next drag. Every such drag adds a join, so
// a picture of w x h tiles takes at most w + h - 2 drags.
//
// It keeps its own random generator (which block, which tile): it never draws from the game's stream,
// so a run with the bot replays the same game for the same seed.
//   Game::InstallPuzzleBot();            // tileforge --autoplay
#pragma once

#include "_Game/tile_puzzle/DragMode.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tf {
class ScriptedTouches;
}
namespace Game::Scripts::TilePuzzle {
class TilePuzzle;
class TilesGrid;
}  // namespace Game::Scripts::TilePuzzle

namespace Game {

class PuzzleBot final : public tf::Behaviour {
public:
    // One planned drag: the tile pressed, the axis, and the signed number of cells (rows: + is down,
    // columns: + is right).
    struct Plan {
        tf::Vector2Int cell{0};
        Game::Scripts::TilePuzzle::DragMode axis{};
        int cells = 0;
    };

    // Frames of movement between the axis-choosing nudge and the release.
    int moveFrames = 8;
    // Pixels of the first move, past the puzzle's 6-pixel axis threshold.
    float nudgePixels = 10;
    // Real seconds to wait after a release before the next press (the puzzle's lock is 0.2 s).
    float pauseAfterRelease = 0.25f;

    // Raised after each scripted drag has been released (the puzzle has handled the up).
    tf::Event<const Plan&> Released;

    void Seed(std::uint32_t seed) { rng_.Seed(seed); }
    int dragsPlayed() const { return drags_; }
    // Taps given to the start menu.
    int tapsPlayed() const { return taps_; }
    bool isDragging() const { return dragging_; }
    tf::ScriptedTouches* touches() const { return touches_; }

    // Every drag that adds a join and breaks none on this grid (both axes).
    static std::vector<Plan> CandidateDrags(const Game::Scripts::TilePuzzle::TilesGrid& grid);

    void Awake() override;
    void Update() override;

private:
    bool ReadyToPlay(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle) const;
    void Script(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle, const Plan& plan);

    tf::RandomStream rng_{0x5eedb07u};
    tf::ScriptedTouches* touches_ = nullptr;
    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> puzzle_;
    bool dragging_ = false;
    bool tapping_ = false;
    Plan current_;
    double resumeAt_ = 0;
    int drags_ = 0;
    int taps_ = 0;
};

// Creates the bot on a persistent object named "PuzzleBot" (once; later calls return the same bot).
PuzzleBot* InstallPuzzleBot(std::uint32_t seed = 0x5eedb07u);

}  // namespace Game
