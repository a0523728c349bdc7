// EngineRunner: an engine run, stepped by hand. Tests, the bot, soak runs and benchmarks use it headless:
//   EngineRunner runner;                       // fixed 1/60 s frames, seed 1
//   runner.RunFrames(60);
//   runner.RunUntil([&] { return done; }, 600);
// It owns the platform (a NullPlatform unless given one) and the loop with its engine state for its
// lifetime, and tears everything down when destroyed. The game drives it through the platform:
//   runner.platform().Run([&] { runner.Frame(); return !runner.loop().quitDelivered(); });
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/platform/Platform.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tf {

struct EngineConfig {
    std::uint32_t seed = 1;
    double frameStep = 1.0 / 60.0;  // headless frame duration
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 320;
    std::string dataPath;     // empty: a fresh temporary folder owned by the runner
    std::string contentPath;  // empty: the source tree's _Game (tests), else the one beside the binary
    bool realClock = false;
    // Overrides the clock (replays of sessions recorded on the real clock bring their own).
    std::function<std::unique_ptr<Clock>()> makeClock;
};

class EngineRunner {
public:
    explicit EngineRunner(EngineConfig config = {}, std::unique_ptr<Platform> platform = nullptr);
    ~EngineRunner();
    // The content root a runner with this config would use (`contentPath`, else TF_SOURCE_DIR's
    // _Game, else the _Game folder beside the executable; empty when none is found), so that a
    // command line can be checked before anything starts.
    static std::string DefaultContentPath(const EngineConfig& config, Platform& platform);
    EngineRunner(const EngineRunner&) = delete;
    EngineRunner& operator=(const EngineRunner&) = delete;

    void Frame();
    void RunFrames(int frames);
    void RunFor(float seconds);  // game seconds; runs at least one frame
    // Runs frames until the condition holds (checked after each frame); false if maxFrames ran out.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 6000);

    void InjectFocus(bool hasFocus);
    void InjectPause(bool paused);
    void InjectQuit();

    EngineLoop& loop() { return *loop_; }
    Platform& platform() { return *platform_; }
    const EngineConfig& config() const { return config_; }
    int framesRun() const { return framesRun_; }

private:
    EngineConfig config_;
    std::unique_ptr<Platform> platform_;  // outlives the loop
    std::unique_ptr<EngineLoop> loop_;
    std::string ownedDataPath_;
    int framesRun_ = 0;
};

}  // namespace tf
