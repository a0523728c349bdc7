#include "engine/platform/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlHaptics.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <thread>

namespace tf {
namespace {
void (*gGraphicsRestored)() = nullptr;
SdlPlatform::FilesHandler gContentExpected = nullptr, gContentArrived = nullptr;
std::vector<std::string>& EarlyExpected() {
    static std::vector<std::string> files;
    return files;
}
}  // namespace

void SdlPlatform::SetGraphicsRestoredHandler(void (*handler)()) { gGraphicsRestored = handler; }

void SdlPlatform::SetContentHandlers(FilesHandler expected, FilesHandler arrived) {
    gContentExpected = expected;
    gContentArrived = arrived;
    if (expected && !EarlyExpected().empty()) expected(EarlyExpected());
    EarlyExpected().clear();
}

}  // namespace tf

#ifdef __EMSCRIPTEN__
// The page calls this when the browser gives back a WebGL context it had lost.
extern "C" EMSCRIPTEN_KEEPALIVE void tf_graphics_restored() {
    if (tf::gGraphicsRestored) tf::gGraphicsRestored();
}

namespace {
std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> out;
    std::string_view s = text ? text : "";
    while (!s.empty()) {
        const auto end = s.find('\n');
        if (std::string_view line = s.substr(0, end); !line.empty()) out.emplace_back(line);
        if (end == std::string_view::npos) break;
        s.remove_prefix(end + 1);
    }
    return out;
}
}  // namespace

// The page names the content files of the bundles it fetches after the start (one a line) before main
// runs, and those of each bundle once it is written into the content folder.
extern "C" EMSCRIPTEN_KEEPALIVE void tf_content_expected(const char* files) {
    std::vector<std::string> list = SplitLines(files);
    if (tf::gContentExpected) tf::gContentExpected(list);
    else tf::EarlyExpected().insert(tf::EarlyExpected().end(), list.begin(), list.end());
}
extern "C" EMSCRIPTEN_KEEPALIVE void tf_content_arrived(const char* files) {
    if (tf::gContentArrived) tf::gContentArrived(SplitLines(files));
}

// The page calls this with the safe-area insets (env(safe-area-inset-*)) in drawn pixels whenever they
// change (a turn, the browser's bars): the same insets --safe-area gives on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void tf_set_safe_area(float top, float bottom, float left, float right) {
    tf::Screen::SetSafeAreaInsets(std::max(0.f, top), std::max(0.f, bottom), std::max(0.f, left), std::max(0.f, right));
}
#endif

namespace tf {
namespace {
// Takes ownership of a string SDL allocated: it is copied, then released with SDL_free. Null,
// SDL's answer on failure, becomes an empty string. SDL ends these paths with a separator, so
// "/opt/game/" becomes "/opt/game", while the root "/" keeps its only character.
std::string TakeSdlPath(char* p) {
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

SdlPlatform::~SdlPlatform() { CloseWindow(); }

bool SdlPlatform::OpenWindow(const WindowConfig& config) {
    if (window_) {
        Log::Error("Cannot open a window: one is open already");
        return false;
    }
    config_ = config;
    if (config.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");  // the same GL ES path as phones
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key reaches us as a key
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Errorf("Cannot open a window: {}", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to its offscreen driver: a window nobody sees is an error.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!config.offscreen && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        Log::Errorf("Cannot open a window: no display (SDL video driver \"{}\"); --screenshot renders offscreen", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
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
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) {
        Log::Errorf("Cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Errorf("Cannot create an OpenGL ES 3.0 context: {}", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    static bool pinned = false;  // one extra hold on the GL library: it is never unloaded
    if (!pinned) pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!config.offscreen && config.vsync) vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (config.offscreen || !config.vsync) SDL_GL_SetSwapInterval(0);
    RefreshSize();
    nextFrame_ = std::chrono::steady_clock::now();
    // A window is a player's session: its vibrations reach the device when it has a motor.
    if (!config.offscreen) InstallDeviceHaptics();
    return true;
}

void SdlPlatform::CloseWindow() {
    if (window_ && !config_.offscreen) RemoveDeviceHaptics();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    // The video subsystem and the GL driver stay loaded until the process ends: unloading Mesa's
    // driver and loading it again for the next window costs time and leaks inside the driver.
}

void SdlPlatform::RefreshSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // An empty drawable size falls back to the window size, which makes the two coordinate systems
    // equal.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // Offscreen windows start from 160 whatever the machine, as do displays whose dpi is unknown.
    // The scaling below then applies: a window 540 wide with a drawable 1080 wide gives 160 * 1080
    // / 540 = 320.
    if (config_.offscreen || display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = 160;
    // The dpi of the drawn pixels: a high-dpi drawable packs more of them into the same inch.
    if (windowWidth_ > 0) dpi *= static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    Screen::SetResolution(drawableWidth_, drawableHeight_, dpi);
    Screen::SetSafeArea(Rect(0, 0, static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)));
    touches_.SetWindowSize(windowWidth_, windowHeight_);
}

void SdlPlatform::PumpEvents(std::vector<AppEvent>& out) {
    if (!window_) return;
    // Keep the display awake while the game asks for it.
    if (Screen::sleepTimeout() != sleepTimeoutApplied_) {
        sleepTimeoutApplied_ = Screen::sleepTimeout();
        if (sleepTimeoutApplied_ == SleepTimeout::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touches SDL makes up from the mouse: the mouse events themselves are used instead.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const PointerPhase phase = e.type == SDL_FINGERDOWN     ? PointerPhase::Down
                                           : e.type == SDL_FINGERMOTION ? PointerPhase::Move
                                                                        : PointerPhase::Up;
                touches_.Finger(phase, e.tfinger.touchId, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events SDL makes up from touches: the finger events are used instead.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                touches_.Mouse(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, e.button.x,
                               e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                touches_.Mouse(PointerPhase::Move, e.motion.x, e.motion.y);
                break;
            case SDL_QUIT:
                out.push_back({AppEventType::Quit});
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                touches_.CancelAll();
                out.push_back({AppEventType::Pause, true});
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.push_back({AppEventType::Pause, false});
                break;
            case SDL_APP_TERMINATING:
                touches_.CancelAll();
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F12) screenshotRequested.Invoke();
                if (e.key.keysym.sym == SDLK_F1) debugPanelRequested.Invoke();
                if (keys_.size() < 64) keys_.push_back(static_cast<int>(e.key.keysym.sym));
#ifndef __EMSCRIPTEN__
                // A page cannot quit: its loop would stop and leave the last frame standing. The
                // browser's own back button leaves the page, and the page writes the saves first.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.push_back({AppEventType::Back});
#endif
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.push_back({AppEventType::Quit}); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({AppEventType::Focus, true}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        touches_.CancelAll();
                        out.push_back({AppEventType::Focus, false});
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void SdlPlatform::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::string SdlPlatform::BasePath() { return TakeSdlPath(SDL_GetBasePath()); }

std::string SdlPlatform::PrefPath() { return TakeSdlPath(SDL_GetPrefPath("Tileforge", "Tileforge")); }

std::string SdlPlatform::PreferredLanguage() {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            code = locales[0].language;
            if (locales[0].country) code += std::string("-") + locales[0].country;
        }
        SDL_free(locales);
    }
    return code;
}

void SdlPlatform::SetRelativeMouse(bool on) {
    // Tests the video subsystem rather than window_, because SDL needs only the former. The call
    // does nothing before the first window is opened.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

bool SdlPlatform::RestingNow() const {
    const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    return restingRate_ > 0 && restingRate_ < fps && touches_.liveCount() == 0;
}

void SdlPlatform::Pace() {
    using clock = std::chrono::steady_clock;
    int fps = Application::targetFrameRate();
    if (fps <= 0) fps = 60;
    const bool resting = RestingNow();
    if (resting) fps = restingRate_;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    nextFrame_ += period;
    auto now = clock::now();
    if (nextFrame_ < now - period) nextFrame_ = now;  // fell behind (a long frame): don't try to catch up
    if (!resting) {
        if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
        return;
    }
    // Resting: a tap (or any event) must not wait for the slow frame.
    while (nextFrame_ > now && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame_ - now).count();
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<std::int64_t>(1, ms)));
        now = clock::now();
    }
    if (nextFrame_ > now) nextFrame_ = now;
}

#ifdef __EMSCRIPTEN__
namespace {
// Animation frames per game frame in the browser: 1, or 2 while a screen rests (30 a second on a 60 Hz
// display). The browser skips the game on the frames between, so nothing runs at all then.
int gAnimationFramesPerFrame = 1;
void SetAnimationFramesPerFrame(int n) {
    if (n == gAnimationFramesPerFrame) return;
    gAnimationFramesPerFrame = n;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, n);
}
// Runs inside the page's input handler, as SDL queues the event: the very next animation frame runs
// the game, so a tap on a resting screen waits for no skipped frame.
int WakeOnInput(void*, SDL_Event* e) {
    switch (e->type) {
        case SDL_FINGERDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_KEYDOWN:
        case SDL_WINDOWEVENT: SetAnimationFramesPerFrame(1); break;
        default: break;
    }
    return 1;
}
}  // namespace
#endif

void SdlPlatform::Run(const std::function<bool()>& frame) {
#ifdef __EMSCRIPTEN__
    // The browser calls the frame from its animation-frame callback, paced by the display; nothing
    // may block or sleep. Run never returns: main's stack is unwound, so the frame is kept here and
    // what it refers to must outlive main. A resting screen runs on every other animation frame.
    static std::function<bool()> browserFrame;
    static SdlPlatform* browserPlatform = nullptr;
    browserFrame = frame;
    browserPlatform = this;
    SDL_AddEventWatch(&WakeOnInput, nullptr);
    emscripten_set_main_loop(
        [] {
            if (!browserFrame()) {
                emscripten_cancel_main_loop();
                return;
            }
            const int rate = browserPlatform->restingRate();
            SetAnimationFramesPerFrame(browserPlatform->RestingNow() ? std::max(1, static_cast<int>(std::lround(60.0 / rate))) : 1);
        },
        0, 1);
#else
    // The desktop's loop.
    while (frame())
        if (window_) Pace();
#endif
}

// Builds the event as a left-button mouse with device 0, so PumpEvents does not mistake it for one
// made from a touch. Coordinates are window coordinates, as for a real mouse.
void SdlPlatform::PushMouse(PointerPhase phase, int x, int y) {
    SDL_Event e{};
    const Uint32 id = window_ ? SDL_GetWindowID(window_) : 0;
    if (phase == PointerPhase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion = {SDL_MOUSEMOTION, 0, id, 0, SDL_BUTTON_LMASK, x, y, 0, 0};
    } else {
        e.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button = {e.type, 0, id, 0, SDL_BUTTON_LEFT, static_cast<Uint8>(phase == PointerPhase::Down), 1, 0, x, y};
    }
    SDL_PushEvent(&e);
}

// Coordinates are normalised to 0..1 from the top left, as SDL reports fingers. A device equal to
// SDL_MOUSE_TOUCHID would be discarded by PumpEvents.
void SdlPlatform::PushFinger(PointerPhase phase, std::int64_t device, std::int64_t finger, float x, float y) {
    SDL_Event e{};
    e.type = phase == PointerPhase::Down ? SDL_FINGERDOWN : phase == PointerPhase::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    SDL_PushEvent(&e);
}

}  // namespace tf
