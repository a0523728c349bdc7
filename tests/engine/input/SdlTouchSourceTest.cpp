/*
 * Runs hand-built SDL events through SdlTouchSource and checks the touches that come out of Input.
 * Three small builders fill in the event structs, Feed hands them to the source directly, and each
 * runner frame turns what was fed since the last one into one log entry. No SDL window or event
 * queue takes part, so the tests decide exactly which events share a frame. The expected texts are
 * compared as one list, so an extra, missing or misplaced touch fails the test.
 */
#include "engine/app/EngineRunner.h"
#include "engine/input/Input.h"
#include "engine/input/SdlTouchSource.h"
#include "tests/engine/input/TouchLog.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tf {
namespace {

using test::TouchLog;
using Frames = std::vector<std::string>;

// SDL_Event is a union, so only the member that matches the type may be filled. A motion event
// ignores the button argument and reports the left button as held.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Positions are fractions of the window, as SDL delivers them. The default device stands for a
// real touch screen; a test passes SDL_MOUSE_TOUCHID to imitate a touch that SDL made from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The two numbers are the new width and height for a size change; a focus event leaves them at 0.
SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

struct SdlSourceTest : ::testing::Test {
    EngineRunner runner{[] {
        EngineConfig c;
        c.screenWidth = 540;
        c.screenHeight = 960;
        return c;
    }()};
    TouchLog log{runner};
    SdlTouchSource* sdl = Input::SetSource(std::make_unique<SdlTouchSource>());
};

TEST_F(SdlSourceTest, LeftMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 0));
    runner.Frame();
    sdl->Feed(Mouse(SDL_MOUSEMOTION, 120, 10));
    sdl->Feed(Mouse(SDL_MOUSEMOTION, 130, 959));
    runner.Frame();
    sdl->Feed(Mouse(SDL_MOUSEBUTTONUP, 130, 959));
    // Fed after the left button went up, when id 0 is about to be free: if it counted, a new touch
    // would show up in the log.
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));  // other buttons are not fingers
    runner.Frame();
    sdl->Feed(Mouse(SDL_MOUSEMOTION, 300, 300));  // moving without the button: nothing
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 100,959 +0,+0",
                              "0 moved 130,0 +30,-959",
                              "0 ended 130,0 +0,+0",
                              "",
                          }));
}

TEST_F(SdlSourceTest, MouseFollowsTheWindowScaleAndStaysOnScreen) {
    // 540 / 270 = 2, so the press at 100,100 lands on 200 across and 959 - 200 = 759 up.
    sdl->Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 270, 480));  // a high-dpi window: 2 pixels per point
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    runner.Frame();
    sdl->Feed(Mouse(SDL_MOUSEMOTION, -40, 900));  // captured outside the window
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{"0 began 200,759 +0,+0", "0 moved 0,0 -200,-759"}));
}

TEST_F(SdlSourceTest, FingersGetTheLowestFreeIdAndSyntheticEventsAreIgnored) {
    sdl->Feed(Finger(SDL_FINGERDOWN, 900, 0.f, 1.f));
    sdl->Feed(Finger(SDL_FINGERDOWN, 901, 1.f, 0.f));
    // If this copy were taken, the first frame would list a third touch.
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
    runner.Frame();
    sdl->Feed(Finger(SDL_FINGERUP, 900, 0.f, 1.f));
    sdl->Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // SDL's copy of the mouse
    runner.Frame();
    // Finger 900 ended a frame earlier, so its id 0 is free again, while finger 901 keeps id 1
    // throughout.
    sdl->Feed(Finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f));
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 0,0 +0,+0 | 1 began 539,959 +0,+0",
                              "0 ended 0,0 +0,+0 | 1 stationary 539,959 +0,+0",
                              "0 began 269.5,479.5 +0,+0 | 1 stationary 539,959 +0,+0",
                          }));
}

TEST_F(SdlSourceTest, FocusLossCancelsLiveTouchesAndTheirLaterEventsAreIgnored) {
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    sdl->Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    runner.Frame();
    sdl->Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    runner.Frame();
    sdl->Feed(Mouse(SDL_MOUSEMOTION, 20, 20));
    sdl->Feed(Mouse(SDL_MOUSEBUTTONUP, 20, 20));
    sdl->Feed(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    runner.Frame();
    sdl->Feed(Mouse(SDL_MOUSEBUTTONDOWN, 30, 30));
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 10,949 +0,+0 | 1 began 269.5,479.5 +0,+0",
                              "0 cancelled 10,949 +0,+0 | 1 cancelled 269.5,479.5 +0,+0",
                              "",
                              "0 began 30,929 +0,+0",
                          }));
    // Only the fresh press is live; the two cancelled touches no longer count.
    EXPECT_EQ(sdl->liveCount(), 1);
}

}  // namespace
}  // namespace tf
