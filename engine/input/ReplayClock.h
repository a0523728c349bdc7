// ReplayClock: gives the loop the frame times of a recorded session, so a replay runs the same frames
// with the same game time as the session did. After the recording it steps at a fixed rate.
#pragma once

#include "engine/app/EngineLoop.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tf {

class ReplayClock final : public Clock {
public:
    ReplayClock(std::vector<std::pair<float, std::int64_t>> runs, double stepAfter = 1.0 / 60.0);
    double NextFrameDelta() override;
    double Now() const override { return now_; }

private:
    std::vector<std::pair<float, std::int64_t>> runs_;
    std::size_t run_ = 0;
    std::int64_t usedInRun_ = 0;
    double stepAfter_;
    double now_ = 0;
};

}  // namespace tf
