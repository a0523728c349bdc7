// GameLoadHandler: loads the level the level sequence gives for the saved level, with the loading
// screen showing its progress, and continues when the level root is ready. The splash is disposed of.
// A level that cannot be loaded (its scene missing from the build or from disk) is logged and the first
// level is loaded instead; if even that cannot be, the loading screen stays up with a message.
// Preload() starts the first load early (start-up calls it as the splash shows): the main sequence's
// game load then shows the loading screen where that load has got to and waits only for the rest.
#pragma once

#include "framework/FrameworkHandler.h"

#include <memory>

namespace MorvalenFramework {

class GameLoadHandler final : public FrameworkHandler {
public:
    explicit GameLoadHandler(bool forceLevelReload) : _forceLevelReload(forceLevelReload) {}
    void Execute() override;
    static void Preload();

    static constexpr const char* CANNOT_LOAD_INFO = "This level could not be loaded";

private:
    struct Preloading;
    static Preloading& Preloaded();
    static void ResetPreload();

    bool _forceLevelReload;
};

}  // namespace MorvalenFramework
