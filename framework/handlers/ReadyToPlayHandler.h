// ReadyToPlayHandler: the level waits for the player: touch input on, normal speed, the start menu shown;
// the next touch down (one-shot, so a touch before this step does not count) on the start screen
// continues; a touch on another of its buttons or on a panel over it (the options) does not.
#pragma once

#include "framework/FrameworkHandler.h"

#include <cstdint>
#include <memory>

namespace MorvalenTools::TouchInput {
class TouchManager;
}

namespace MorvalenFramework {

class ReadyToPlayHandler final : public FrameworkHandler {
public:
    void Execute() override;

private:
    static void WaitForTouch(const std::shared_ptr<FrameworkHandler>& self, MorvalenTools::TouchInput::TouchManager& touch);
    static inline std::uint64_t _pending = 0;  // the wait for the first touch not yet met
};

}  // namespace MorvalenFramework
