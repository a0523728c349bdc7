// AppStartHandler: the first step of the main sequence, once per engine run (a process runs one, tests
// several): counts the session, stamps the last-played date and sizes the tween pools. A second run
// logs an error and stalls its sequence.
#pragma once

#include "framework/FrameworkHandler.h"

namespace MorvalenFramework {

class AppStartHandler final : public FrameworkHandler {
public:
    static constexpr int TWEEN_CAPACITY = 1250;
    static constexpr int SEQUENCE_CAPACITY = 50;

    void Execute() override;
    static bool IsDone() { return _isDone; }

private:
    static inline bool _isDone = false;
};

}  // namespace MorvalenFramework
