// In a real (offscreen) platform window, a mouse drag and a finger drag raise the same touch events.
#include "engine/input/Input.h"
#include "engine/platform/SdlPlatform.h"
#include "tests/MorvalenTools/touch_input/TouchRig.h"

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

// Runs one gesture through SDL's event queue, the platform's pump, Input and the manager.
Lines Play(bool mouse, const std::vector<Step>& steps) {
    auto owned = std::make_unique<tf::SdlPlatform>();
    tf::SdlPlatform& platform = *owned;
    tf::EngineRunner runner({}, std::move(owned));
    tf::WindowConfig config;
    config.offscreen = true;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the GL driver keeps what it allocates at start-up until the process ends
#endif
    const bool open = platform.OpenWindow(config);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (!open) return {"no window"};
    // The platform's pump runs first in the poll phase, so a touch is seen on the frame it arrives.
    tf::Input::UsePlatformTouches();
    MakeFront(std::make_shared<TouchManagerSettings>(), true);
    EventLog log;
    log.Attach(*TouchInputHandler::TOUCH_MANAGER());

    const float w = static_cast<float>(platform.windowWidth() - 1), h = static_cast<float>(platform.windowHeight() - 1);
    for (const Step& s : steps) {
        const auto phase = s.kind == Step::Down ? tf::PointerPhase::Down
                           : s.kind == Step::Move ? tf::PointerPhase::Move
                                                  : tf::PointerPhase::Up;
        if (mouse)
            platform.PushMouse(phase, s.x, s.y);
        else
            platform.PushFinger(phase, 3, 77, static_cast<float>(s.x) / w, static_cast<float>(s.y) / h);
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
