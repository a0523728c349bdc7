// UnloadLevelHandler: the first step of "ReloadMain": shows the loading screen, hides every menu and
// unloads the first loaded content that is a scene level of the level sequence; continues at once when
// none is.
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class UnloadLevelHandler final : public FrameworkHandler {
public:
    void Execute() override;
};

}  // namespace MorvalenFramework
