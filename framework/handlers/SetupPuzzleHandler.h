// SetupPuzzleHandler: deals the level's first picture: a weapon drawn from the level root's puzzle data,
// set up on the level root's puzzle with the data's grid and start level.
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class SetupPuzzleHandler final : public FrameworkHandler {
public:
    void Execute() override;
};

}  // namespace MorvalenFramework
