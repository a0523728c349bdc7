// StartPlayingHandler: the last step: reports the level start to analytics and starts sampling the frame rate.
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class StartPlayingHandler final : public FrameworkHandler {
public:
    void Execute() override;
};

}  // namespace MorvalenFramework
