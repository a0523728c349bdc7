// RenderScale: the share of the screen's resolution the 3D world is drawn at, lowered while frames run
// long and raised again once they are short. The renderer feeds it every frame's real duration and the
// budget of the rate that frame was paced to; it answers the scale (one of kSteps).
//   RenderScale s;  if (s.Sample(Time::unscaledDeltaTime(), 1.0 / 60)) Log(s.scale());
// Frames are judged by the window: the mean over about kWindow seconds. A window whose mean is more
// than kLong times the budget drops one step at once; a climb waits for kClimbWindows short windows in
// a row (a mean within kShort of the budget: with vsync a frame that fits never comes in under it),
// and each climb that had to be taken back within kFailedClimb windows doubles that wait (up to
// kMaxClimbWindows), so a device that cannot hold a step does not flap around it. A lone long frame (a
// load, the page hidden) counts as at most kSampleCap budgets, so one hitch never drops the scale; a
// change of budget (a resting screen, the target rate) starts a new window.
#pragma once

#include <array>

namespace tf {

class RenderScale {
public:
    static constexpr std::array<float, 5> kSteps{1.f, 0.85f, 0.7f, 0.6f, 0.5f};
    static constexpr double kWindow = 1.0;
    static constexpr double kLong = 1.2;
    static constexpr double kShort = 1.05;
    static constexpr double kSampleCap = 4;
    static constexpr int kClimbWindows = 2;
    static constexpr int kMaxClimbWindows = 32;
    static constexpr int kFailedClimb = 3;

    // One frame of `seconds` against a budget of `budget` seconds; true when the scale changed.
    bool Sample(double seconds, double budget);
    float scale() const { return kSteps[step_]; }
    int step() const { return step_; }
    // The mean frame of the last whole window, in seconds (0 before the first).
    double lastMean() const { return lastMean_; }
    void Reset() { *this = RenderScale(); }

private:
    int step_ = 0;
    double budget_ = 0;
    double sum_ = 0;
    int count_ = 0;
    double lastMean_ = 0;
    int shortWindows_ = 0;
    int climbWait_ = kClimbWindows;
    int windowsSinceClimb_ = -1;  // -1: no climb to judge
};

}  // namespace tf
