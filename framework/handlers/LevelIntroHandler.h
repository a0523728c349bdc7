// LevelIntroHandler: waits for an intro to end (nothing in the game ends it: no sequence uses it).
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class LevelIntroHandler final : public FrameworkHandler {
public:
    // Continues the sequence: the intro has ended.
    void EndIntro();
    void Execute() override;
};

}  // namespace MorvalenFramework
