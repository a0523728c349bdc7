// The level flow's two sequences, registered with HandlerSequenceProvider before the first frame.
#include "framework/HandlerSequenceProvider.h"
#include "framework/handlers/AppStartHandler.h"
#include "framework/handlers/GameLoadHandler.h"
#include "framework/handlers/LevelLoadedHandler.h"
#include "framework/handlers/ReadyToPlayHandler.h"
#include "framework/handlers/SetupPuzzleHandler.h"
#include "framework/handlers/StartPlayingHandler.h"
#include "framework/handlers/UnloadLevelHandler.h"

namespace MorvalenFramework {

namespace {

// The order of the Next calls is the order of running. AppStartHandler comes first so the tween
// pools are sized before later steps run, and false lets the game load take over a preloaded
// level.
std::shared_ptr<FrameworkSequence> MainSequence() {
    return FrameworkSequence::Create(HandlerSequenceProvider::MAIN_SEQUENCE)
        ->Next(std::make_shared<AppStartHandler>())
        ->Next(std::make_shared<GameLoadHandler>(false))
        ->Next(std::make_shared<LevelLoadedHandler>())
        ->Next(std::make_shared<SetupPuzzleHandler>())
        ->Next(std::make_shared<ReadyToPlayHandler>())
        ->Next(std::make_shared<StartPlayingHandler>());
}

// AppStartHandler is left out because it refuses a second run and would stall the chain. The true
// makes the game load ignore both the preload record and the start scene shortcut.
std::shared_ptr<FrameworkSequence> ReloadLevelSequence() {
    return FrameworkSequence::Create(HandlerSequenceProvider::RELOAD_MAIN)
        ->Next(std::make_shared<UnloadLevelHandler>())
        ->Next(std::make_shared<GameLoadHandler>(true))
        ->Next(std::make_shared<LevelLoadedHandler>())
        ->Next(std::make_shared<SetupPuzzleHandler>())
        ->Next(std::make_shared<ReadyToPlayHandler>())
        ->Next(std::make_shared<StartPlayingHandler>());
}

// The initialiser runs for its side effect. The provider's pointers are constant-initialised, so
// they are already null before this runs and no later initialisation can overwrite what it stores,
// whatever order the source files initialise in.
[[maybe_unused]] const bool kRegistered = [] {
    HandlerSequenceProvider::SetBuilders(&MainSequence, &ReloadLevelSequence);
    HandlerSequenceProvider::SetPreload(&GameLoadHandler::Preload);
    return true;
}();

}  // namespace

}  // namespace MorvalenFramework
