/*
 * Feeds touch events to Input and checks what a game would read in each frame. A ScriptedTouches
 * source queues events by frame or by seconds, Input turns them into at most one phase per finger
 * per frame, and TouchLog notes the result for comparison. The runner is made before the source
 * and the script, because without an engine Input reports no touches. The later tests cover limits
 * and misuse, the hook that says whether a finger is over UI, the reset between engine runs, and
 * the change reports that wake an idle loop.
 */
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedTouches.h"
#include "tests/engine/input/TouchLog.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

using test::TouchLog;
using Frames = std::vector<std::string>;

TEST(Input, DragGoesThroughEveryPhaseWithPerFrameDeltas) {
    EngineRunner runner;
    TouchLog log(runner);
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    // After counts from the previous event, so the events fall in frames 0, 1, 3 and 4.
    s->At(0).Down(0, {540, 400}).After(1).Move(0, {550, 430}).After(2).Move(0, {550, 420}).After(1).Up(0, {552, 420});
    runner.RunFrames(6);
    // A log line reads finger, phase, position, delta; an empty string is a frame without touches.
    // Frame 2 has no event, so the finger is stationary with zero delta. The end carries its own
    // last movement, and the touch is gone in the frame after it.
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 540,400 +0,+0",
                              "0 moved 550,430 +10,+30",
                              "0 stationary 550,430 +0,+0",
                              "0 moved 550,420 +0,-10",
                              "0 ended 552,420 +2,+0",
                              "",
                          }));
    EXPECT_TRUE(s->finished());
}

TEST(Input, EventsFasterThanFramesAreSpreadOverFramesNotLost) {
    EngineRunner runner;
    TouchLog log(runner);
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    // A tap inside one frame; then, while finger 0 is down, finger 1 lifts and goes down again at once.
    s->At(0).Down(0, {10, 10}).Move(0, {12, 14}).Up(0, {13, 15});
    s->At(3).Down(0, {100, 100}).Down(1, {200, 200});
    // Finger 1's new down waits until frame 6 because its end takes frame 5. Finger 0's move is
    // not held back by that: the waiting is per finger.
    s->At(5).Up(1, {210, 200}).Down(1, {300, 300}).Move(0, {101, 100});
    runner.RunFrames(7);
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 12,14 +0,+0",  // the latest position of the frame
                              "0 ended 13,15 +1,+1",
                              "",
                              "0 began 100,100 +0,+0 | 1 began 200,200 +0,+0",
                              "0 stationary 100,100 +0,+0 | 1 stationary 200,200 +0,+0",
                              "0 moved 101,100 +1,+0 | 1 ended 210,200 +10,+0",
                              "0 stationary 101,100 +0,+0 | 1 began 300,300 +0,+0",
                          }));
}

TEST(Input, TouchesAreListedByFingerId) {
    EngineRunner runner;
    TouchLog log(runner);
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    // Put down as 2, 0, 1 and read back as 0, 1, 2, so an index does not tell the order of
    // arrival.
    s->At(0).Down(2, {1, 1}).Down(0, {2, 2}).Down(1, {3, 3});
    runner.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Input::GetTouch(i).fingerId, i);
}

TEST(Input, SecondsAreRealTimeSinceTheScriptStarted) {
    EngineRunner runner;
    TouchLog log(runner);
    runner.RunFrames(10);  // the script's clock starts when it is first read, not with the engine
    Time::SetTimeScale(0);  // game time stopped: scripted seconds still pass
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    // At 60 frames a second, 0.5 seconds is 30 frames, and the up at 0.75 seconds is frame 45.
    s->AtSeconds(0.5).Down(0, {5, 5}).AfterSeconds(0.25).Up(0);
    // Drops the ten warm-up frames, so that index 0 of the raw log is the first frame of the
    // script.
    log.frames.clear();
    log.raw.clear();
    runner.RunFrames(50);
    // -1 stands for a phase that was not seen, which cannot match an expected frame.
    int began = -1, ended = -1;
    for (int f = 0; f < static_cast<int>(log.raw.size()); ++f)
        for (const Touch& t : log.raw[static_cast<std::size_t>(f)]) {
            if (t.phase == TouchPhase::Began) began = f;
            if (t.phase == TouchPhase::Ended) ended = f;
        }
    EXPECT_EQ(began, 30);
    EXPECT_EQ(ended, 45);
}

TEST(Input, ScriptAddedWhileRunningIsDeliveredOnTheNextFrame) {
    EngineRunner runner;
    TouchLog log(runner);
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    runner.RunFrames(5);
    // Frames 0 to 4 have run, so Now means frame 5. The overdue up falls due in the same frame and
    // is moved to frame 6, since it is for the same finger. It names no position and ends where
    // the finger was.
    s->Now().Down(0, {7, 7});
    s->At(1).Up(0);  // already past: also the next frame, after the down
    runner.RunFrames(3);
    EXPECT_EQ(log.frames[5], "0 began 7,7 +0,+0");
    EXPECT_EQ(log.frames[6], "0 ended 7,7 +0,+0");
    EXPECT_EQ(log.frames[7], "");
}

TEST(Input, ScriptGesturesTapAndDrag) {
    EngineRunner runner;
    TouchLog log(runner);
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    // A tap held for 2 frames begins in frame 0 and ends in frame 2, so the drag starts in frame
    // 3. Its 30 pixels are split into 3 moves of 10, and the end comes a frame after the last move
    // with zero delta.
    s->At(0).Tap(0, {50, 60}, 2).After(1).Drag(0, {0, 0}, {30, 0}, 3);
    runner.RunFrames(8);
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 50,60 +0,+0",
                              "0 stationary 50,60 +0,+0",
                              "0 ended 50,60 +0,+0",
                              "0 began 0,0 +0,+0",
                              "0 moved 10,0 +10,+0",
                              "0 moved 20,0 +10,+0",
                              "0 moved 30,0 +10,+0",
                              "0 ended 30,0 +0,+0",
                          }));
}

TEST(Input, LongLiveScriptDeliversEveryEvent) {
    EngineRunner runner;
    TouchLog log(runner);
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    int began = 0, ended = 0;
    for (int i = 0; i < 400; ++i) {  // the bot adds as it goes
        // The down goes out in the next frame and the up in the one after, so two frames per round
        // deliver both. The round number is used as x, so an event that arrives in another round
        // is not counted.
        s->Now().Down(0, {float(i), 1}).After(1).Up(0);
        runner.RunFrames(2);
        for (const auto& frame : log.raw)
            for (const Touch& t : frame) {
                began += t.phase == TouchPhase::Began && t.position.x == float(i);
                ended += t.phase == TouchPhase::Ended && t.position.x == float(i);
            }
        // Cleared after each round, so no touch is counted twice.
        log.raw.clear();
    }
    EXPECT_EQ(began, 400);
    EXPECT_EQ(ended, 400);
    EXPECT_TRUE(s->finished());
}

// The new source's down is due at once but uses finger 0, which is still live. The old touch is
// cancelled in frame 2 where it last was, and the new one begins in frame 3.
TEST(Input, ReplacingTheSourceCancelsItsLiveTouches) {
    EngineRunner runner;
    TouchLog log(runner);
    auto* first = Input::SetSource(std::make_unique<ScriptedTouches>());
    first->At(0).Down(0, {1, 2});
    runner.RunFrames(2);
    auto* second = Input::SetSource(std::make_unique<ScriptedTouches>());
    second->At(0).Down(0, {9, 9});
    runner.RunFrames(3);
    EXPECT_EQ(log.frames, (Frames{
                              "0 began 1,2 +0,+0",
                              "0 stationary 1,2 +0,+0",
                              "0 cancelled 1,2 +0,+0",
                              "0 began 9,9 +0,+0",
                              "0 stationary 9,9 +0,+0",
                          }));
}

TEST(Input, BadRequestsAreReportedNotFatal) {
    EXPECT_EQ(Input::touchCount(), 0);  // no engine: no touches
    EXPECT_FALSE(Input::IsPointerOverUI(0));

    EngineRunner runner;
    LogCapture logs;
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    // The bad event is dropped by itself: finger 0 from the same chain still arrives, so the count
    // is 1.
    s->At(0).Down(-3, {1, 1}).Down(0, {1, 1});
    s->Up(5);  // never put down in the script
    runner.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    // An index out of range gives a touch with finger -1 along with the logged error, so a caller
    // can test for it.
    EXPECT_EQ(Input::GetTouch(4).fingerId, -1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[Input] GetTouch(4): index out of range, touchCount is 1"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[Input] touch event with negative finger id -3 ignored"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[Input] ScriptedTouches::Up(5): the finger was never put down in this script"));
}

// A hostile source: many distinct fingers in one frame. The frame stays cheap (lookups do not scan)
// and only kMaxFingers are tracked; the rest are dropped with one error, not one per finger.
class FloodSource final : public TouchSource {
public:
    void Poll(std::vector<TouchEvent>& events) override {
        // The whole flood comes in the first poll; later polls add nothing.
        if (polls_++ > 0) return;
        // Downs run from the highest id to the lowest, which separates "first to arrive" from
        // "lowest id". The ups follow in the same poll.
        for (int id = 200000; id > 0; --id) events.push_back({TouchEventType::Down, id, {1, 1}});
        for (int id = 1; id <= 200000; ++id) events.push_back({TouchEventType::Up, id, {1, 1}});
    }

private:
    int polls_ = 0;
};

TEST(Input, AFloodOfFingersIsCappedAndReportedOnce) {
    EngineRunner runner;
    LogCapture logs;
    Input::SetSource(std::make_unique<FloodSource>());
    runner.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), static_cast<int>(InputSystem::kMaxFingers));
    // The 32 fingers that arrived first are kept, ids 200000 down to 199969. Touches are listed by
    // id, so index 0 is 200000 - 32 + 1 = 199969.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 200000 - static_cast<int>(InputSystem::kMaxFingers) + 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // One entry covers all the dropped downs: 200000 - 32 = 199968.
    EXPECT_EQ(logs.entries().size(), 1u);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[Input] 199968 touch downs ignored: at most 32 fingers are tracked at once"));
    // The ups of the tracked fingers waited for their began to be seen. They end in the first of
    // these frames and are gone in the second.
    runner.RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, UIHitTestAnswersThroughTheInstalledProvider) {
    EngineRunner runner;
    EXPECT_FALSE(Input::IsPointerOverUI(0));
    Input::SetUIHitTest([](int finger) { return finger == 1; });
    EXPECT_FALSE(Input::IsPointerOverUI(0));
    EXPECT_TRUE(Input::IsPointerOverUI(1));
    // Passing null removes the provider, and the answer is false again as it was before one was
    // set.
    Input::SetUIHitTest(nullptr);
    EXPECT_FALSE(Input::IsPointerOverUI(1));
}

TEST(Input, StateDoesNotLeakIntoTheNextEngineRun) {
    {
        EngineRunner runner;
        auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
        // The finger is left down and the hit test left in place when this engine ends, so there
        // is state that could carry over.
        s->At(0).Down(0, {1, 1});
        Input::SetUIHitTest([](int) { return true; });
        runner.RunFrames(1);
        EXPECT_EQ(Input::touchCount(), 1);
    }
    EXPECT_EQ(Input::touchCount(), 0);
    EngineRunner next;
    next.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // The provider set in the first run answers true for any finger, so false here means that it
    // was dropped with that engine.
    EXPECT_FALSE(Input::IsPointerOverUI(0));
}

// An idle window draws again on input: a finger's down and up each report a change, a still one none.
TEST(Input, TouchesReportAChangeToTheLoop) {
    EngineRunner runner;
    auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
    // Down in frame 2 and up in frame 5 at the same point, which leaves frames 3 and 4 with a
    // still finger.
    s->At(2).Down(0, {540, 400}).After(3).Up(0, {540, 400});
    int reported = 0;
    for (int i = 0; i < 8; ++i) {
        const auto before = runner.loop().changesReported();
        runner.Frame();
        // Counts frames in which the counter moved, not the reports themselves, so several reports
        // in one frame add 1. Two of the eight frames qualify.
        reported += runner.loop().changesReported() != before ? 1 : 0;
    }
    EXPECT_EQ(reported, 2);
}

}  // namespace
}  // namespace tf
