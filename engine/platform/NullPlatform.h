// NullPlatform: no operating system at all. No window, no events, no folders, no pacing; Run() steps
// frames as fast as they go. Tests, soak runs and benchmarks run on it. (The game's --headless keeps
// SdlPlatform for its folders and never opens a window, so it starts no SDL video either.)
#pragma once

#include "engine/platform/Platform.h"

namespace tf {

class NullPlatform final : public Platform {
public:
    bool OpenWindow(const WindowConfig& config) override;
    void CloseWindow() override {}
    bool hasWindow() const override { return false; }
    bool offscreen() const override { return false; }
    void Present() override {}
    void PumpEvents(std::vector<AppEvent>&) override {}
    std::string BasePath() override { return {}; }
    std::string PrefPath() override { return {}; }
    void Run(const std::function<bool()>& frame) override;
};

}  // namespace tf
