// ReadyToPlayHandler: the level waits for the player: touch input on, normal speed, the start menu shown;
// the next touch down (one-shot, so a touch before this step does not count) continues.
#pragma once

#include "framework/FrameworkHandler.h"

#include <cstdint>

namespace MorvalenFramework {

class ReadyToPlayHandler final : public FrameworkHandler {
public:
    void Execute() override;

private:
    static inline std::uint64_t _pending = 0;  // the wait for the first touch not yet met
};

}  // namespace MorvalenFramework
