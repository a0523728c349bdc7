// Platform: the one seam between the engine and the operating system. It owns the window (or an
// offscreen GL context), the event pump, the fingers and mouse, the program's folder and the per-user
// data folder, frame pacing, and the application events (quit, focus, pause, back).
//
//   auto platform = std::make_unique<SdlPlatform>();      // or NullPlatform: headless, no OS at all
//   EngineRunner runner(config, std::move(platform));     // the loop pumps it in its poll phase
//   runner.platform().Run([&] { runner.Frame(); return !done; });  // one frame per call
//
// The platform drives the loop one frame at a time (a browser calls the same function from its
// animation-frame callback); it never calls into the loop: the pump returns what happened as a list
// that the loop delivers. One back end per file; only back ends include OS or SDL headers.
#pragma once

#include "engine/core/Event.h"
#include "engine/platform/PointerTouches.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tf {

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool offscreen = false;  // a GL context with no display (CI, screenshots)
    bool resizable = true;
    bool vsync = true;
    std::string title = "Tileforge";
};

enum class AppEventType : std::uint8_t { Quit, Focus, Pause, Back };

struct AppEvent {
    AppEventType type = AppEventType::Quit;
    bool value = false;  // Focus: has focus; Pause: paused
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window, or the offscreen context, with its GL ES 3.0 context current. False (and an
    // error in the log naming the reason) when the platform cannot.
    virtual bool OpenWindow(const WindowConfig& config) = 0;
    virtual void CloseWindow() = 0;
    virtual bool hasWindow() const = 0;
    virtual bool offscreen() const = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;

    // Takes the OS events since the last call: touches go to touches(), the screen size to Screen,
    // the application events are appended to `out` for the loop to deliver.
    virtual void PumpEvents(std::vector<AppEvent>& out) = 0;
    TouchSource& touches() { return touches_; }
    // Appends the keys pressed since the last call (the platform's key codes, which are the characters
    // for printable keys: ' ' is space) to `out`.
    void TakeKeys(std::vector<int>& out) {
        out.insert(out.end(), keys_.begin(), keys_.end());
        keys_.clear();
    }

    // The folder of the executable (empty when unknown) and the per-user data folder (created on
    // demand; empty when there is none). Only asked for when needed: --data DIR never creates one.
    virtual std::string BasePath() = 0;
    virtual std::string PrefPath() = 0;
    // The user's first preferred language ("de-DE"; the browser's navigator.language); empty when unknown.
    virtual std::string PreferredLanguage() { return {}; }

    // Calls frame() once per frame until it returns false; windowed, frames are paced to
    // Application::targetFrameRate (60 when unset). Never spins.
    virtual void Run(const std::function<bool()>& frame) = 0;

    virtual void SetRelativeMouse(bool /*on*/) {}
    // The drawn size in pixels, 0 without a window.
    virtual int drawableWidth() const { return 0; }
    virtual int drawableHeight() const { return 0; }

    Event<> screenshotRequested;  // F12 in the window
    Event<> debugPanelRequested;  // F1 in the window

protected:
    PointerTouches touches_;
    std::vector<int> keys_;
};

}  // namespace tf
