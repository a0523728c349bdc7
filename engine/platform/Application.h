// The application: frame rate, version, persistent data folder, focus, pause and quit.
#pragma once

#include "engine/core/Event.h"

#include <string>

namespace tf {

enum class RunMode { Headless, Windowed, Offscreen };

class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static const std::string& version();
    static const std::string& productName();
    // The folder where saves and preferences live: --data DIR, else the platform's per-user data folder
    // (set at start; "." when none was set).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The content root (_Game/), found beside the executable or given by --content DIR.
    static const std::string& contentPath();
    static void SetContentPath(std::string path);
    // The user's preferred language as the system names it ("de-DE", "pt_BR", "ja"); empty when unknown.
    static const std::string& systemLanguage() { return systemLanguage_; }
    static void SetSystemLanguage(std::string code) { systemLanguage_ = std::move(code); }
    static bool isFocused() { return focused_; }
    static bool isPaused() { return paused_; }
    static bool isQuitting() { return quitting_; }
    static bool isPlaying() { return playing_; }
    static RunMode runMode() { return runMode_; }
    static bool isHeadless() { return runMode_ == RunMode::Headless; }
    static void SetRunMode(RunMode mode) { runMode_ = mode; }
    // Asks the loop to quit: OnApplicationQuit reaches every behaviour at the end of the frame.
    static void Quit();
    static bool quitRequested() { return quitRequested_; }

    // Raised once when quitting starts, before OnApplicationQuit reaches the behaviours.
    static Event<>& quitting();
    static Event<bool>& focusChanged();

    static void ResetForEngine();  // the loop's state between engine runs (tests)

private:
    friend class EngineLoop;
    static inline int targetFrameRate_ = -1;
    static inline std::string systemLanguage_;
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline bool quitting_ = false;
    static inline bool quitRequested_ = false;
    static inline bool playing_ = false;
    static inline RunMode runMode_ = RunMode::Headless;
};

}  // namespace tf
