// CombatFlow: the calls the fight makes into the level flow and its menus (progression, tutorial,
// reward effects, victory, defeat, reload, the level's puzzle data), in one place. In a level loaded by
// the content loader they go to the game's menus and the reload sequence; in a scene started on its own
// (the Arena, whose ArenaDriver starts the run) the menus that are absent are skipped, the result leads
// straight on and the reload loads the scene again. Every progression value and result also goes out
// through the events below, which tests observe.
#pragma once

#include "_Game/tile_puzzle/DragMode.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>

namespace Game::Scripts::TilePuzzle {
class TilePuzzleData;
}

namespace Game::Scripts::Combat {

class CombatManager;

struct CombatFlow {
    // The progression bar was set (0..1).
    static tf::Event<float>& ProgressionChanged();
    // The level ended: true for a victory, false for a defeat (raised when its menu would show).
    static tf::Event<bool>& LevelEnded();

    // Whether the level was loaded by the content loader (it has a BasicSceneLevel root in play).
    static bool InLevelFlow();
    static void ShowRunMenus();
    static void HideProgression();
    static void UpdateProgression(float fraction);
    static void NextFtue();
    static void HideFtue();
    static void PlayPlayerRewardFx(tf::Vector3 screenPoint, Game::Scripts::TilePuzzle::DragMode direction, tf::Vector3 target);
    static void PlayPuzzleFinishFx(tf::Vector3 top, tf::Vector3 bottom, tf::Vector3 left, tf::Vector3 right, tf::Vector3 target);
    // Shows the result menu; `onHiding` runs when that menu starts hiding.
    static void ShowVictory(std::function<void()> onHiding);
    static void ShowDefeat(std::function<void()> onHiding);
    // Starts the sequence that reloads the game on the saved level.
    static void StartReload();
    // The puzzle settings of the level being played.
    static std::shared_ptr<Game::Scripts::TilePuzzle::TilePuzzleData> LevelPuzzleData(const CombatManager& manager);
};

}  // namespace Game::Scripts::Combat
