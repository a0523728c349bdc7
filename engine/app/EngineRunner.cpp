/*
 * Builds one engine run from a config and steps it frame by frame. The constructor seeds the
 * random numbers and sets the screen, paths and language first and creates the loop last, because
 * creating the loop also creates the registered modules, which may read those settings. RunFrames,
 * RunFor and RunUntil all step through Frame(), so framesRun_ counts their frames as well. The
 * Inject methods hand focus, pause and quit straight to the loop without running a frame.
 */
#include "engine/app/EngineRunner.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Screen.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace tf {
namespace {
std::string MakeTempDir() {
    namespace fs = std::filesystem;
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / ("tileforge-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns true only when it made a new folder, so a name already in use
        // leads to another random number.
        if (fs::create_directory(p, ec)) return p.string();
    }
    return fs::temp_directory_path().string();
}
}  // namespace

EngineRunner::EngineRunner(EngineConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(platform ? std::move(platform) : std::make_unique<NullPlatform>()) {
    Random::InitState(config_.seed);
    Screen::Reset();
    Screen::SetResolution(config_.screenWidth, config_.screenHeight, config_.screenDpi);
    if (config_.dataPath.empty()) {
        ownedDataPath_ = MakeTempDir();
        config_.dataPath = ownedDataPath_;
    }
    Application::SetPersistentDataPath(config_.dataPath);
    // The resolved path is written back, so config() reports the folder actually used, or an empty
    // path when none was found.
    config_.contentPath = DefaultContentPath(config_, *platform_);
    if (!config_.contentPath.empty()) Application::SetContentPath(config_.contentPath);
    // Only the window follows the system's language: headless and offscreen runs stay the same anywhere.
    Application::SetSystemLanguage(Application::runMode() == RunMode::Windowed ? platform_->PreferredLanguage() : std::string());
    std::unique_ptr<Clock> clock;
    if (config_.makeClock)
        clock = config_.makeClock();
    else if (config_.realClock)
        clock = std::make_unique<RealClock>();
    else
        clock = std::make_unique<FixedClock>(config_.frameStep);
    // The loop makes the core and the registered modules (TF_ENGINE_MODULE) in ModuleOrder.
    loop_ = std::make_unique<EngineLoop>(std::move(clock), *platform_);
}

std::string EngineRunner::DefaultContentPath(const EngineConfig& config, Platform& platform) {
    if (!config.contentPath.empty()) return config.contentPath;
    // TF_SOURCE_DIR wins over the folder beside the executable and is not checked for existence;
    // the latter counts only if it is a directory.
    if (const char* src = std::getenv("TF_SOURCE_DIR")) return std::string(src) + "/_Game";
    if (std::string base = platform.BasePath(); !base.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::path(base) / "_Game", ec))
            return (std::filesystem::path(base) / "_Game").string();
    }
    return {};
}

EngineRunner::~EngineRunner() {
    // The loop goes first, so engine shutdown still finds the platform and the data folder in
    // place.
    loop_.reset();
    if (!ownedDataPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownedDataPath_, ec);
    }
}

void EngineRunner::Frame() {
    loop_->Frame();
    framesRun_++;
}

void EngineRunner::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void EngineRunner::RunFor(float seconds) {
    // The end is measured in game time, not in frames. The 1e-9 absorbs rounding: if each frame
    // adds 1/60 s, RunFor(0.5f) stops after 30 frames even when the sum lands a hair below 0.5.
    double end = Time::timeAsDouble() + seconds;
    do Frame();
    while (Time::timeAsDouble() + 1e-9 < end);
}

bool EngineRunner::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Frame();
        if (condition()) return true;
    }
    return false;
}

void EngineRunner::InjectFocus(bool hasFocus) { loop_->DeliverFocus(hasFocus); }
void EngineRunner::InjectPause(bool paused) { loop_->DeliverPause(paused); }
void EngineRunner::InjectQuit() { loop_->DeliverQuit(); }

}  // namespace tf
