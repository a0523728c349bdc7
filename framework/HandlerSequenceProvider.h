// HandlerSequenceProvider: builds the game's two sequences. Each call builds a new one, which becomes
// the current sequence (interrupting the one that was); the caller starts it.
//   HandlerSequenceProvider::MainSequence()->Start();            // once, by the start-up
//   HandlerSequenceProvider::GetReloadLevelSequence()->Start();  // after every level
#pragma once

#include "framework/FrameworkSequence.h"

#include <memory>

namespace MorvalenFramework {

struct HandlerSequenceProvider {
    static constexpr const char* MAIN_SEQUENCE = "MainSequence";
    static constexpr const char* RELOAD_MAIN = "ReloadMain";

    // App start, game load, level loaded, puzzle set-up, ready to play, start playing.
    static std::shared_ptr<FrameworkSequence> MainSequence();
    // Unload levels, then the same as the main sequence from the game load on, forcing the load.
    static std::shared_ptr<FrameworkSequence> GetReloadLevelSequence();
};

}  // namespace MorvalenFramework
