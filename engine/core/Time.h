// Game time (scaled by timeScale) and real time, as the frame loop sets them: thin readers of the
// running engine's state. debugScale is the debug panel's own factor on top of the game's timeScale:
// the game sets and resets timeScale (slow motion, a level start) without undoing the panel's choice.
#pragma once

namespace tf {

struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.f / 3.f, timeScale = 1, debugScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time() { return static_cast<float>(s_->time); }
    static double timeAsDouble() { return s_->time; }
    static float deltaTime() { return s_->deltaTime; }
    static float unscaledTime() { return static_cast<float>(s_->unscaledTime); }
    static double unscaledTimeAsDouble() { return s_->unscaledTime; }
    static float unscaledDeltaTime() { return s_->unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_->realtime); }
    // The clock itself, uncapped: a slow frame counts in full (unscaledTime takes at most
    // maximumDeltaTime of it), so what runs on it lasts as long however the frames went.
    static double realtimeSinceStartupAsDouble() { return s_->realtime; }
    static float fixedDeltaTime() { return s_->fixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(s_->fixedTime); }
    static float maximumDeltaTime() { return s_->maximumDeltaTime; }
    static int frameCount() { return s_->frameCount; }
    static float timeScale() { return s_->timeScale; }
    static float debugScale() { return s_->debugScale; }
    static bool inFixedTimeStep() { return s_->inFixedStep; }

    static void SetTimeScale(float scale) { s_->timeScale = scale < 0 ? 0 : scale; }
    static void SetDebugScale(float scale) { s_->debugScale = scale < 0 ? 0 : scale; }
    static void SetFixedDeltaTime(float dt) { s_->fixedDeltaTime = dt; }
    static void SetMaximumDeltaTime(float dt) { s_->maximumDeltaTime = dt; }

    using State = TimeState;
    // The frame loop's access; everything else reads.
    static State& state() { return *s_; }
    // The running engine's clock state (owned by the engine state); null: back to the idle state that
    // reads when no engine runs.
    static void Bind(State* state) {
        idle_ = State{};
        s_ = state ? state : &idle_;
    }

private:
    static inline State idle_{};
    static inline State* s_ = &idle_;
};

}  // namespace tf
