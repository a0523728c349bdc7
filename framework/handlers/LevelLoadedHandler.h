// LevelLoadedHandler: labels the level just loaded (the progression menu's "Level N"), shows the tutorial on
// the first level, then closes the full-screen transition over the loading screen, hides it, and opens
// the transition on the level. Without a transitioner it continues at once and leaves the loading
// screen up.
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class LevelLoadedHandler final : public FrameworkHandler {
public:
    void Execute() override;
};

}  // namespace MorvalenFramework
