/*
 * Feeds raw mouse and finger events to a PointerTouches source and checks what Input reports for
 * them. Each test queues events, runs a frame so that Input picks them up, and repeats; the log
 * hooked into the runner stores one text per frame, and the list is compared at the end. Events
 * fed between two frames therefore share one entry, and a frame without touches still adds an
 * empty one. Expected positions follow from the 540 by 960 screen set in the fixture.
 */
#include "engine/app/EngineRunner.h"
#include "engine/input/Input.h"
#include "engine/platform/PointerTouches.h"
#include "tests/engine/input/TouchLog.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

using test::TouchLog;
using Frames = std::vector<std::string>;
using P = PointerPhase;

struct PointerTouchesTest : ::testing::Test {
    EngineRunner runner{[] {
        EngineConfig c;
        c.screenWidth = 540;
        c.screenHeight = 960;
        return c;
    }()};
    // The log hooks into the runner's loop, so the runner has to be declared before it.
    TouchLog log{runner};
    PointerTouches* touches = Input::SetSource(std::make_unique<PointerTouches>());
};

TEST_F(PointerTouchesTest, LeftMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    touches->Mouse(P::Down, 100, 0);
    runner.Frame();
    touches->Mouse(P::Move, 120, 10);
    // Both moves fall in one frame and give one entry, measured from the last frame: 130 - 100 =
    // +30 and 0 - 959 = -959.
    touches->Mouse(P::Move, 130, 959);
    runner.Frame();
    touches->Mouse(P::Up, 130, 959);
    runner.Frame();
    touches->Mouse(P::Move, 300, 300);  // moving without the button: nothing
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 100,959 +0,+0",
                              "0 moved 130,0 +30,-959",
                              "0 ended 130,0 +0,+0",
                              "",
                          }));
}

TEST_F(PointerTouchesTest, MouseFollowsTheWindowScaleAndStaysOnScreen) {
    touches->SetWindowSize(270, 480);  // a high-dpi window: 2 pixels per point
    touches->Mouse(P::Down, 100, 100);
    runner.Frame();
    // -40 becomes -80 pixels and clamps to 0; 900 becomes 1800, below the last row, and clamps to
    // y 0.
    touches->Mouse(P::Move, -40, 900);  // captured outside the window
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{"0 began 200,759 +0,+0", "0 moved 0,0 -200,-759"}));
}

TEST_F(PointerTouchesTest, FingersGetTheLowestFreeIdAndIdsAreReused) {
    // Finger positions are fractions with y counted from the top: 0.5 gives 0.5 * 539 = 269.5 and
    // 0.5 * 959 = 479.5.
    touches->Finger(P::Down, 7, 900, 0.f, 1.f);
    touches->Finger(P::Down, 7, 901, 1.f, 0.f);
    runner.Frame();
    touches->Finger(P::Up, 7, 900, 0.f, 1.f);
    runner.Frame();
    touches->Finger(P::Down, 7, 902, 0.5f, 0.5f);
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 0,0 +0,+0 | 1 began 539,959 +0,+0",
                              "0 ended 0,0 +0,+0 | 1 stationary 539,959 +0,+0",
                              "0 began 269.5,479.5 +0,+0 | 1 stationary 539,959 +0,+0",
                          }));
}

TEST_F(PointerTouchesTest, FocusLossCancelsLiveTouchesAndTheirLaterEventsAreIgnored) {
    touches->Mouse(P::Down, 10, 10);
    touches->Finger(P::Down, 7, 5, 0.5f, 0.5f);
    runner.Frame();
    touches->CancelAll();  // focus lost
    runner.Frame();
    // The cancelled press must not come back to life through its own late move and release.
    touches->Mouse(P::Move, 20, 20);
    touches->Mouse(P::Up, 20, 20);
    touches->Finger(P::Up, 7, 5, 0.5f, 0.5f);
    runner.Frame();
    touches->Mouse(P::Down, 30, 30);
    runner.Frame();
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 10,949 +0,+0 | 1 began 269.5,479.5 +0,+0",
                              "0 cancelled 10,949 +0,+0 | 1 cancelled 269.5,479.5 +0,+0",
                              "",
                              "0 began 30,929 +0,+0",
                          }));
    EXPECT_EQ(touches->liveCount(), 1);
}

}  // namespace
}  // namespace tf
