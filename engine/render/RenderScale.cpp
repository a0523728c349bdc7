/*
 * Sums capped frame times until they fill a window, then lets its mean move the step by at most
 * one, carrying the climb's waiting and judging counters between calls.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace tf {

bool RenderScale::Sample(double seconds, double budget) {
    // The negated comparisons also reject NaN, which would otherwise stay in the sum.
    if (!(budget > 0) || !(seconds >= 0)) return false;
    if (std::abs(budget - budget_) > budget * 0.01) {
        budget_ = budget;
        sum_ = 0;
        count_ = 0;
        shortWindows_ = 0;
    }
    sum_ += std::min(seconds, kSampleCap * budget);
    ++count_;
    if (sum_ < kWindow) return false;
    const double mean = sum_ / count_;
    lastMean_ = mean;
    sum_ = 0;
    count_ = 0;
    if (windowsSinceClimb_ >= 0) ++windowsSinceClimb_;
    const int last = static_cast<int>(kSteps.size()) - 1;
    if (mean > kLong * budget) {
        shortWindows_ = 0;
        // This window is already counted, so a long mean in windows 1 to 3 after a climb doubles
        // the wait, first from 2 to 4.
        if (windowsSinceClimb_ >= 0 && windowsSinceClimb_ <= kFailedClimb)
            climbWait_ = std::min(kMaxClimbWindows, climbWait_ * 2);
        // Ends the judging, so a further drop does not double the wait again.
        windowsSinceClimb_ = -1;
        if (step_ == last) return false;
        ++step_;
        return true;
    }
    if (windowsSinceClimb_ > kFailedClimb) {  // the last climb held: the next one waits the base time
        climbWait_ = kClimbWindows;
        windowsSinceClimb_ = -1;
    }
    if (mean > kShort * budget) {
        shortWindows_ = 0;
        return false;
    }
    if (step_ == 0 || ++shortWindows_ < climbWait_) return false;
    shortWindows_ = 0;
    --step_;
    windowsSinceClimb_ = 0;
    return true;
}

}  // namespace tf
