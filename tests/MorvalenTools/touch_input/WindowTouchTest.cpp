// In a real (offscreen) SDL window, a mouse drag and a finger drag raise the same touch events.
#include "engine/input/SdlTouchSource.h"
#include "engine/platform/Window.h"
#include "tests/MorvalenTools/touch_input/TouchRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace TouchInputTests {
namespace {

struct Step {
    enum Kind { Down, Move, Up } kind;
    int x, y;  // window coordinates
};

// Runs one gesture through SDL's event queue, the window's pump, Input and the manager.
Lines Play(bool mouse, const std::vector<Step>& steps) {
    tf::EngineRunner runner;
    tf::WindowConfig config;
    config.offscreen = true;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the GL driver keeps what it allocates at start-up until the process ends
#endif
    std::unique_ptr<tf::Window> window = tf::Window::Create(config);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (!window) return {"no window"};
    // The window's pump runs first in the poll phase, so a touch is seen on the frame it arrives.
    runner.loop().hooks().poll.Add([&] { window->PumpEvents(); });
    auto* sdl = tf::Input::SetSource(std::make_unique<tf::SdlTouchSource>());
    window->events.Add(sdl, &tf::SdlTouchSource::Feed);
    MakeFront(std::make_shared<TouchManagerSettings>(), true);
    EventLog log;
    log.Attach(*TouchInputHandler::TOUCH_MANAGER());

    const Uint32 id = SDL_GetWindowID(window->sdlWindow());
    const float w = static_cast<float>(window->windowWidth() - 1), h = static_cast<float>(window->windowHeight() - 1);
    for (const Step& s : steps) {
        SDL_Event e{};
        if (mouse) {
            if (s.kind == Step::Move) {
                e.type = SDL_MOUSEMOTION;
                e.motion = {SDL_MOUSEMOTION, 0, id, 0, SDL_BUTTON_LMASK, s.x, s.y, 0, 0};
            } else {
                e.type = s.kind == Step::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button = {e.type, 0, id, 0, SDL_BUTTON_LEFT, static_cast<Uint8>(s.kind == Step::Down), 1, 0, s.x, s.y};
            }
        } else {
            e.type = s.kind == Step::Down ? SDL_FINGERDOWN : s.kind == Step::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
            e.tfinger.touchId = 3;
            e.tfinger.fingerId = 77;
            e.tfinger.x = static_cast<float>(s.x) / w;
            e.tfinger.y = static_cast<float>(s.y) / h;
            e.tfinger.windowID = id;
        }
        SDL_PushEvent(&e);
        runner.Frame();
    }
    runner.RunFrames(2);
    // Rounded: the finger's normalised coordinates pass through a division.
    Lines rounded;
    for (const std::string& line : log.Take()) {
        std::string out, number;
        for (char c : line + ' ') {
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-') {
                number += c;
                continue;
            }
            if (!number.empty()) out += number.find_first_of("0123456789") != std::string::npos
                                            ? fmt::format("{}", static_cast<long>(std::lround(std::stod(number))))
                                            : number;
            number.clear();
            out += c;
        }
        out.pop_back();
        rounded.push_back(out);
    }
    return rounded;
}

TEST(WindowTouch, MouseDragRaisesTheSameEventsAsAFingerDrag) {
    const std::vector<Step> drag = {{Step::Down, 100, 800}, {Step::Move, 100, 790}, {Step::Move, 100, 700},
                                    {Step::Move, 104, 600}, {Step::Move, 104, 600}, {Step::Up, 104, 600}};
    const Lines byMouse = Play(true, drag);
    if (byMouse == Lines{"no window"}) GTEST_SKIP() << "no offscreen video driver here";
    EXPECT_EQ(byMouse, (Lines{
                           "down 0 100,159",
                           "held 0 100,169 +0,+10",
                           "held 0 100,259 +0,+90",
                           "held 0 104,359 +4,+100",
                           "held 0 104,359 +0,+0",
                           "nodrag 0 104,359",
                           "tap 0 104,359",
                           "up 0 104,359",
                       }));
    EXPECT_EQ(Play(false, drag), byMouse);
}

}  // namespace
}  // namespace TouchInputTests
