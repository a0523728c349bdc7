// Window: the SDL2 window with its OpenGL ES 3.0 context, and the platform's event pump.
// Windowed it is a real, resizable window; offscreen it uses SDL's "offscreen" video driver, which gives
// an EGL context without any display (CI, screenshots). Each frame PumpEvents() hands every SDL event to
// the `events` subscribers (input reads touches and the mouse there), then turns closing the window into
// the quit flow, focus changes into OnApplicationFocus, the app going to the background into
// OnApplicationPause, size changes into Screen, and F12 into `screenshotRequested`.
#pragma once

#include "engine/core/Event.h"

#include <chrono>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace tf {

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool offscreen = false;
    bool resizable = true;
    bool vsync = true;
    std::string title = "Tileforge";
};

class Window {
public:
    // Opens the window and makes its GL ES 3.0 context current; nullptr (and an error naming the reason)
    // when the platform cannot.
    static std::unique_ptr<Window> Create(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The first open window, if any.
    static Window* current() { return current_; }

    void PumpEvents();
    // Shows the frame just drawn.
    void Swap();
    // Sleeps until the next frame is due at Application::targetFrameRate (60 when unset). Never spins.
    void Pace();

    // The size of what is drawn, in pixels (may exceed the window's size on high-dpi screens).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // The size in SDL window coordinates (mouse events use these).
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    bool offscreen() const { return config_.offscreen; }
    bool vsync() const { return vsync_; }
    SDL_Window* sdlWindow() const { return window_; }

    Event<const SDL_Event&> events;
    Event<> screenshotRequested;  // F12
    Event<> debugPanelRequested;  // F1
    Event<int, int> resized;      // drawable width and height

private:
    explicit Window(const WindowConfig& config) : config_(config) {}
    void RefreshSize();

    static inline Window* current_ = nullptr;
    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int drawableWidth_ = 0, drawableHeight_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    std::chrono::steady_clock::time_point nextFrame_{};
    int sleepTimeoutApplied_ = 0;
};

}  // namespace tf
