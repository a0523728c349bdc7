// PuzzleBot: plays the game on its own through the real input path: it taps the start menu whenever a
// level waits for its first touch, and plays the tile puzzle. It installs a
// ScriptedTouches source and, whenever the puzzle is dealt, shown, enabled and idle, reads the grid,
// picks a drag that makes at least one new join and breaks none, and scripts it as a player would:
// press on a tile of the block, move past the 6-pixel threshold along the axis, drag to the target
// cell, release, then wait out the release lock before the next drag. Every such drag adds a join, so
// a picture of w x h tiles takes at most w + h - 2 drags.
//
// Its pace and its mistakes come from a PlayerProfile (SetProfile: the time to read a fresh picture,
// think time, drag time, wrong and early-released drags, reactions); a profile that plans ahead only
// makes drags of a shortest solution. Without a profile the old skill knob (SetSkill) applies.
//
// It keeps its own random generator (which block, which tile): it never draws from the game's stream,
// so a run with the bot replays the same game for the same seed.
//   Game::InstallPuzzleBot();            // tileforge --autoplay
#pragma once

#include "_Game/autoplay/PlayerProfile.h"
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
    // How far, in cells, a drag let go early gets: short of the half cell that would move the block.
    static constexpr float kEarlyReach = 0.35f;
    // Pixels of the first move, past the puzzle's 6-pixel axis threshold.
    float nudgePixels = 10;
    // Real seconds to wait after a release before the next press (the puzzle's lock is 0.2 s).
    float pauseAfterRelease = 0.25f;

    // 0..1: below 1 the bot pauses longer between drags, drags more slowly and now and then makes a
    // drag that adds no join (it may break some): a weaker player. 1 plays as fast and clean as it can.
    float skill = 1;

    // Raised as each drag is scripted (its press is this frame's) and after it has been released (the
    // puzzle has handled the up).
    tf::Event<const Plan&> Started;
    tf::Event<const Plan&> Released;

    void Seed(std::uint32_t seed) { rng_.Seed(seed); }
    void SetSkill(float value) { skill = value < 0 ? 0.f : value > 1 ? 1.f : value; }
    // Plays like this kind of player from now on (it overrides the skill).
    void SetProfile(const PlayerProfile& value) { profile_ = value; }
    const PlayerProfile* profile() const { return profile_ ? &*profile_ : nullptr; }
    // A tap at a screen point (a start screen, a menu button), played once no drag is under way.
    void Tap(tf::Vector2 screenPoint);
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
    std::optional<tf::Vector2> EndMenuButton() const;
    bool RandomDrag(const Game::Scripts::TilePuzzle::TilesGrid& grid, Plan& plan);
    // A profile's choice of drag: false when there is none to make this frame.
    bool ProfileDrag(const Game::Scripts::TilePuzzle::TilesGrid& grid, const std::vector<Plan>& plans, Plan& plan);
    // Whether the puzzle on screen is a picture this bot has not looked at yet.
    bool FreshPicture(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle);
    bool ReadyToPlay(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle) const;
    // Dealt, not complete, enabled and shown (a drag may still be settling).
    bool Playable(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle) const;
    void Script(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle, const Plan& plan);
    // Seconds a drag takes and how far it goes (1: to the target cell; less: let go early).
    void ScriptProfile(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle, const Plan& plan, float seconds, float reach);
    void ScriptDrag(const Game::Scripts::TilePuzzle::TilePuzzle& puzzle, const Plan& plan, int frames, float reach);

    tf::RandomStream rng_{0x5eedb07u};
    std::optional<PlayerProfile> profile_;
    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> seenPuzzle_;  // the last picture looked at: its puzzle and deal
    int seenDeal_ = 0;
    bool wasPlayable_ = false;
    tf::ScriptedTouches* touches_ = nullptr;
    tf::Ref<Game::Scripts::TilePuzzle::TilePuzzle> puzzle_;
    bool dragging_ = false;
    bool tapping_ = false;
    Plan current_;
    double resumeAt_ = 0;
    int drags_ = 0;
    std::optional<tf::Vector2> tap_;
    int taps_ = 0;
};

// Creates the bot on a persistent object named "PuzzleBot" (once; later calls return the same bot).
PuzzleBot* InstallPuzzleBot(std::uint32_t seed = 0x5eedb07u);

}  // namespace Game
