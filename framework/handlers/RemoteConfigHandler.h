// RemoteConfigHandler: would wait for the remote configuration; continues at once (no sequence uses it).
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class RemoteConfigHandler final : public FrameworkHandler {
public:
    void Execute() override;
};

}  // namespace MorvalenFramework
