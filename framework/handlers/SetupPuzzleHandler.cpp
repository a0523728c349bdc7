/*
 * Finds the puzzle and its data through the loader's active content and sets up the one from the
 * other before passing control on, which happens on failure too.
 */
#include "framework/handlers/SetupPuzzleHandler.h"

#include "MorvalenTools/loader/LoaderManager.h"
#include "_Game/level/BasicSceneLevel.h"
#include "engine/core/Log.h"

namespace MorvalenFramework {

void SetupPuzzleHandler::Execute() {
    // A null at any link (no loader, content of another class, no puzzle or no data) carries
    // through to the one check below.
    auto* manager = MorvalenTools::LoaderManager::LoaderManager::Instance();
    auto* root = manager ? dynamic_cast<Game::BasicSceneLevel*>(manager->ActiveContent()) : nullptr;
    auto* puzzle = root ? root->TilePuzzle() : nullptr;
    auto* data = root ? root->TilePuzzleData() : nullptr;
    if (!puzzle || !data) {
        // The level still starts; there is just no picture to solve.
        tf::Log::Error("[FRAMEWORK] The level's root is not a BasicSceneLevel with a puzzle and its data");
        Continue();
        return;
    }
    puzzle->Setup(data->Width(), data->Height(), data->StartLevel(), data->GetRandomWeaponData(0));
    Continue();
}

}  // namespace MorvalenFramework
