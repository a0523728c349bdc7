// GameLoadHandler: loads the level the level sequence gives for the saved level, with the loading
// screen showing its progress, and continues when the level root is ready. The splash is disposed of.
// A level that cannot be loaded (its scene missing from the build or from disk) is logged and the first
// level is loaded instead; if even that cannot be, the loading screen stays up with a message.
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class GameLoadHandler final : public FrameworkHandler {
public:
    explicit GameLoadHandler(bool forceLevelReload) : _forceLevelReload(forceLevelReload) {}
    void Execute() override;

    static constexpr const char* CANNOT_LOAD_INFO = "This level could not be loaded";

private:
    bool _forceLevelReload;
};

}  // namespace MorvalenFramework
