// HandlerSequenceProvider: builds the game's two sequences. Each call builds a new one, which becomes
// the current sequence (interrupting the one that was); the caller starts it.
//   HandlerSequenceProvider::MainSequence()->Start();            // once, by the start-up
//   HandlerSequenceProvider::GetReloadLevelSequence()->Start();  // after every level
// What the sequences hold is the level flow's (framework/handlers/), which meets the game; it registers
// its builders here from static initialisation, so start-up and the game reach it without including it.
#pragma once

#include "framework/FrameworkSequence.h"

#include <memory>

namespace MorvalenFramework {

struct HandlerSequenceProvider {
    static constexpr const char* MAIN_SEQUENCE = "MainSequence";
    static constexpr const char* RELOAD_MAIN = "ReloadMain";

    using Builder = std::shared_ptr<FrameworkSequence> (*)();
    static void SetBuilders(Builder mainSequence, Builder reloadLevelSequence) {
        _main = mainSequence;
        _reload = reloadLevelSequence;
    }

    // App start, game load, level loaded, puzzle set-up, ready to play, start playing.
    static std::shared_ptr<FrameworkSequence> MainSequence();
    // Unload levels, then the same as the main sequence from the game load on, forcing the load.
    static std::shared_ptr<FrameworkSequence> GetReloadLevelSequence();

    // Starts loading the main sequence's first level now, behind the splash: its game load then
    // waits only for what is left of it.
    using Preload = void (*)();
    static void SetPreload(Preload preload) { _preload = preload; }
    static void PreloadFirstLevel() {
        if (_preload) _preload();
    }

private:
    static inline Builder _main = nullptr, _reload = nullptr;  // constant-initialised
    static inline Preload _preload = nullptr;
};

}  // namespace MorvalenFramework
