/*
 * Opens an SDL window with an OpenGL ES context and carries SDL's events to the engine. Create
 * either returns a window whose context is current or undoes its own steps and returns null.
 * PumpEvents offers each event to the subscribers first, then passes quit, pause and focus to the
 * current EngineLoop, if there is one. RefreshSize keeps Screen in step with the drawable, both at
 * creation and on size events. A frame loop would pump, draw, Swap and then Pace, which holds the
 * frame rate by sleeping.
 */
#include "engine/platform/Window.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

#include <SDL2/SDL.h>

#include <string>
#include <thread>

namespace tf {

std::unique_ptr<Window> Window::Create(const WindowConfig& config) {
    // Has to precede SDL_InitSubSystem, which is where SDL chooses the driver; the override
    // priority also beats the environment's choice.
    if (config.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");  // the same GL ES path as phones
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Errorf("Cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to its offscreen driver: a window nobody sees is an error.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!config.offscreen && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        Log::Errorf("Cannot open a window: no display (SDL video driver \"{}\"); --screenshot renders offscreen", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The object exists before its SDL handles, so every early return below runs the destructor,
    // which skips handles that are still null.
    std::unique_ptr<Window> w(new Window(config));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable && !config.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, flags);
    if (!w->window_) {
        Log::Errorf("Cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::Errorf("Cannot create an OpenGL ES 3.0 context: {}", SDL_GetError());
        SDL_DestroyWindow(w->window_);
        // Cleared because the destructor runs on return and would otherwise destroy the same
        // window a second time.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    static bool pinned = false;  // one extra hold on the GL library: it is never unloaded
    if (!pinned) pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    // Stays false when the driver refuses the interval, so vsync() reports what was obtained.
    if (!config.offscreen && config.vsync) w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (config.offscreen || !config.vsync) SDL_GL_SetSwapInterval(0);
    // A window opened while another is current does not replace it.
    if (!current_) current_ = w.get();
    w->RefreshSize();
    w->nextFrame_ = std::chrono::steady_clock::now();
    return w;
}

// Deletes the context before its window. A window that never became current leaves current_ alone.
Window::~Window() {
    if (current_ == this) current_ = nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem and the GL driver stay loaded until the process ends: unloading Mesa's
    // driver and loading it again for the next window costs time and leaks inside the driver.
}

// Reads the sizes back from SDL instead of trusting the requested ones, since the system may grant
// a different size. The results go to Screen in drawn pixels.
void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL's first dpi value is the diagonal one; the horizontal and vertical ones are not
    // requested. On a 96 dpi display, a window 800 wide with a drawable 1200 wide yields 96 * 1200
    // / 800 = 144.
    if (config_.offscreen || display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = 160;
    // The dpi of the drawn pixels: a high-dpi drawable packs more of them into the same inch.
    if (windowWidth_ > 0) dpi *= static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    Screen::SetResolution(drawableWidth_, drawableHeight_, dpi);
    Screen::SetSafeArea(Rect(0, 0, static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)));
}

void Window::PumpEvents() {
    // Keep the display awake while the game asks for it.
    if (Screen::sleepTimeout() != sleepTimeoutApplied_) {
        // Remembering the applied value keeps SDL from being called every frame. It begins at 0,
        // unlike either SleepTimeout constant, so the first pump applies whichever is set.
        sleepTimeoutApplied_ = Screen::sleepTimeout();
        if (sleepTimeoutApplied_ == SleepTimeout::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    // May be null, in which case lifecycle events are skipped while subscribers, key requests and
    // resizing still work.
    EngineLoop* loop = EngineLoop::current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Runs before the handling below, so a subscriber that sees a size event here still reads
        // the old drawable size. Code that needs the new one should subscribe to resized.
        events.Invoke(e);
        switch (e.type) {
            case SDL_QUIT:
                if (loop) loop->DeliverQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (loop) loop->DeliverPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (loop) loop->DeliverPause(false);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshotRequested.Invoke();
                if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat) debugPanelRequested.Invoke();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        if (loop) loop->DeliverQuit();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Focus is delivered only when it differs from what Application holds, so
                        // a gain reported while already focused is ignored. The loss below mirrors
                        // this.
                        if (loop && !Application::isFocused()) loop->DeliverFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (loop && Application::isFocused()) loop->DeliverFocus(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        // SDL can send both events for one resize. The first changes the stored
                        // size and invokes resized; the second finds it unchanged and stays
                        // silent. Screen is updated before the subscribers run.
                        int oldW = drawableWidth_, oldH = drawableHeight_;
                        RefreshSize();
                        if (oldW != drawableWidth_ || oldH != drawableHeight_) resized.Invoke(drawableWidth_, drawableHeight_);
                        break;
                    }
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Each deadline is the previous one plus a period, so oversleeping a little shortens the next wait
// instead of lowering the rate. At 50 fps the period is 20 ms: after a deadline of 200, a frame
// finishing at 212 sleeps until 220.
void Window::Pace() {
    using clock = std::chrono::steady_clock;
    int fps = Application::targetFrameRate();
    if (fps <= 0) fps = 60;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    nextFrame_ += period;
    auto now = clock::now();
    // Without this reset, a long stall would be followed by a burst of frames with no sleep.
    // Continuing the 20 ms case, a frame finishing at 300 finds 220 below 280 and restarts from
    // 300, while one finishing at 235 keeps 220 and regains the 15 ms.
    if (nextFrame_ < now - period) nextFrame_ = now;  // fell behind (a long frame): don't try to catch up
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
}

}  // namespace tf
