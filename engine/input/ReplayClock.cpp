#include "engine/input/ReplayClock.h"

namespace tf {

ReplayClock::ReplayClock(std::vector<std::pair<float, std::int64_t>> runs, double stepAfter)
    : runs_(std::move(runs)), stepAfter_(stepAfter) {}

double ReplayClock::NextFrameDelta() {
    while (run_ < runs_.size() && usedInRun_ >= runs_[run_].second) {
        ++run_;
        usedInRun_ = 0;
    }
    // The recorded value is the loop's float frame time: handing it back unchanged reproduces it bit
    // for bit after the loop's clamp and narrowing.
    double dt = stepAfter_;
    if (run_ < runs_.size()) {
        dt = runs_[run_].first;
        ++usedInRun_;
    }
    now_ += dt;
    return dt;
}

}  // namespace tf
