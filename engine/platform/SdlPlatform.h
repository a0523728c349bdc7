// SdlPlatform: the platform on SDL2, for the desktop (and, with SDL2 built for it, the browser).
// Windowed it is a real, resizable window; offscreen it uses SDL's "offscreen" video driver, which gives
// an EGL context without any display (CI, screenshots). SDL video starts only when a window is opened,
// so tool modes and headless runs need no display. Each pump turns closing the window into Quit, focus
// changes into Focus, the app going to the background into Pause, Escape and the Android back key into
// Back, size changes into Screen, fingers and the left mouse button into touches, and F12 into
// `screenshotRequested`.
#pragma once

#include "engine/platform/Platform.h"

#include <chrono>
#include <string>
#include <vector>

struct SDL_Window;

namespace tf {

class SdlPlatform final : public Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Called when the browser gives back a WebGL context it had lost (the page tells the engine).
    static void SetGraphicsRestoredHandler(void (*handler)());
    // Called with the content files the page will fetch after the start (before main: they are kept
    // for the handler until it is set), and with those of each bundle once it has landed.
    using FilesHandler = void (*)(const std::vector<std::string>& files);
    static void SetContentHandlers(FilesHandler expected, FilesHandler arrived);

    bool OpenWindow(const WindowConfig& config) override;
    void CloseWindow() override;
    bool hasWindow() const override { return window_ != nullptr; }
    bool offscreen() const override { return config_.offscreen; }
    void Present() override;
    void PumpEvents(std::vector<AppEvent>& out) override;
    std::string BasePath() override;
    std::string PrefPath() override;
    std::string PreferredLanguage() override;
    void Run(const std::function<bool()>& frame) override;
    void SetRelativeMouse(bool on) override;
    int drawableWidth() const override { return drawableWidth_; }
    int drawableHeight() const override { return drawableHeight_; }

    // The size in window coordinates (mouse events use these).
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    bool vsync() const { return vsync_; }

    // Puts a mouse or finger event on SDL's own queue, read by the next pump (tests of the whole path).
    void PushMouse(PointerPhase phase, int x, int y);
    void PushFinger(PointerPhase phase, std::int64_t device, std::int64_t finger, float x, float y);

    // Sleeps until the next frame is due.
    void Pace();
    // A resting rate is set and no finger is down: frames come at the resting rate.
    bool RestingNow() const;

private:
    void RefreshSize();

    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int drawableWidth_ = 0, drawableHeight_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    std::chrono::steady_clock::time_point nextFrame_{};
    int sleepTimeoutApplied_ = 0;
};

}  // namespace tf
