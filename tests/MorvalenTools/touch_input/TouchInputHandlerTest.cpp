// TouchInputHandler and BaseTouchInput, driven through the frame loop with scripted touches.
#include "MorvalenTools/touch_input/TouchInputHandler.h"

#include "MorvalenTools/touch_input/BaseTouchInput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/platform/Application.h"
#include "tests/MorvalenTools/touch_input/TouchRig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace TouchInputTests {
namespace {

// The first touch starts and ends on frames 0 to 4 while input is off, so it leaves no trace. The
// second goes down on frame 6 and is still down when input is switched on after frame 7, so the
// manager makes its record late.
TEST(TouchInputHandler, InactiveInputRaisesNothingAndTouchesBegunMeanwhileArriveAsLateRecords) {
    TouchRig rig(std::make_shared<TouchManagerSettings>(), /*autoEnabled=*/false);
    EXPECT_FALSE(rig.front->IsInputActive());
    rig.script->At(0).Down(0, {100, 100}).At(2).Move(0, {100, 150}).At(4).Up(0);
    rig.script->At(6).Down(0, {200, 200}).At(9).Move(0, {200, 210});
    rig.runner.RunFrames(8);
    EXPECT_TRUE(rig.log.Take().empty());
    rig.front->Initialise();  // the same as SetActive(true)
    rig.runner.RunFrames(2);
    // A late record raises down and its first held in the same frame, here frame 8, with zero
    // delta because it starts where the finger is. The move of frame 9 then gives +10. A touch
    // seen from its beginning gets its first held one frame later.
    EXPECT_EQ(rig.log.Take(), (Lines{"down 0 200,200", "held 0 200,200 +0,+0", "held 0 200,210 +0,+10"}));
}

TEST(TouchInputHandler, DelayedSwitchHappensAfterTheDelayInGameTime) {
    TouchRig rig(std::make_shared<TouchManagerSettings>(), false);
    // Frames last 1/60 s, so at half speed each adds 1/120 s of game time: the 10 further frames
    // below make 125, or 1.04 s, just past the delay. A delay counted in real time would have
    // ended after 60 frames.
    tf::Time::SetTimeScale(0.5f);
    rig.front->SetActiveWithDelay(true, 1.f);
    EXPECT_TRUE(rig.front->HasPendingSwitch());
    rig.runner.RunFrames(115);  // 0.96 s of game time
    EXPECT_FALSE(rig.front->IsInputActive());
    rig.runner.RunFrames(10);
    EXPECT_TRUE(rig.front->IsInputActive());
    EXPECT_FALSE(rig.front->HasPendingSwitch());
}

TEST(TouchInputHandler, SetActiveCancelsThePendingDelayedSwitch) {
    TouchRig rig(std::make_shared<TouchManagerSettings>(), false);
    rig.front->SetActiveWithDelay(true, 1.f);
    rig.runner.RunFor(0.5f);
    rig.front->SetActive(false);
    EXPECT_FALSE(rig.front->HasPendingSwitch());
    // Runs well past the moment the cancelled switch was due, so a switch still queued would show
    // up as active input.
    rig.runner.RunFor(2.f);
    EXPECT_FALSE(rig.front->IsInputActive());

    // A new delayed switch replaces the pending one.
    rig.front->SetActiveWithDelay(true, 0.5f);
    // Were the first switch still queued, it would turn input on at 0.5 s, after this one had run
    // at 0.2 s. The 1 s run covers both moments.
    rig.front->SetActiveWithDelay(false, 0.2f);
    rig.runner.RunFor(1.f);
    EXPECT_FALSE(rig.front->IsInputActive());
}

TEST(TouchInputHandler, SecondFrontReplacesTheFirstAndKeepsTheManagerWithItsSubscriptions) {
    TouchRig rig;
    // A tf::Ref rather than a raw pointer, because it turns false once the object is destroyed and
    // can still be tested then.
    tf::Ref<tf::GameObject> firstObject = rig.front->gameObject();
    rig.script->At(0).Down(0, {100, 100}).At(6).Up(0);
    rig.runner.RunFrames(2);

    auto other = std::make_shared<TouchManagerSettings>();
    other->MaxSimultaneousTouch = 5;
    TouchInputHandler* second = MakeFront(other, /*autoEnabled=*/true, "SecondTouchInput");
    EXPECT_EQ(TouchInputHandler::INSTANCE(), second);
    rig.runner.Frame();  // both fronts update this frame; only the current one advances the manager
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(TouchInputHandler::TOUCH_MANAGER(), rig.manager);
    EXPECT_EQ(rig.manager->slotCount(), 1);  // made from the first front's settings, kept
    rig.Run();
    // Five held lines for frames 1 to 5 show that the frame with two fronts advanced the manager
    // once; a second advance would add a line. The touch lasts about 0.083 s, under the 0.1 s tap
    // limit.
    EXPECT_EQ(rig.log.Take(), (Lines{
                                  "down 0 100,100",
                                  "held 0 100,100 +0,+0",
                                  "held 0 100,100 +0,+0",
                                  "held 0 100,100 +0,+0",
                                  "held 0 100,100 +0,+0",
                                  "held 0 100,100 +0,+0",
                                  "nodrag 0 100,100",
                                  "tap 0 100,100",
                                  "up 0 100,100",
                              }));
}

TEST(TouchInputHandler, AskingForTheManagerBeforeAnyFrontIsAnError) {
    tf::EngineRunner runner;
    tf::LogCapture logs;
    EXPECT_EQ(TouchInputHandler::TOUCH_MANAGER(), nullptr);
    EXPECT_TRUE(logs.Contains(tf::LogLevel::Error,
                              "[TouchInput] TOUCH_MANAGER was requested before any TouchInputHandler exists"));
}

TEST(TouchInputHandler, EachEngineRunGetsItsOwnManager) {
    {
        TouchRig rig;
        EXPECT_NE(TouchInputHandler::FindTouchManager(), nullptr);
    }
    // The engine run ended with the rig, and the static accessors must not hand out pointers to
    // objects of that run.
    EXPECT_EQ(TouchInputHandler::FindTouchManager(), nullptr);
    EXPECT_EQ(TouchInputHandler::INSTANCE(), nullptr);
}

TEST(TouchInputHandler, ControllerQueriesAndCursorMode) {
    TouchRig rig;
    EXPECT_TRUE(rig.front->PlayerControllerReady());
    rig.front->ResetControls();
    EXPECT_TRUE(rig.front->IsInputActive());

    TouchInputHandler::SetCursorMode(CursorMode::NAV3D);  // USE_CURSOR_MODE is off: nothing happens
    EXPECT_EQ(tf::Cursor::lockState(), tf::CursorLockMode::None);
    // The flag is static and outlives the rig, so it is set back at the end; otherwise later tests
    // in the same process would start with cursor mode on.
    TouchInputHandler::USE_CURSOR_MODE = true;
    TouchInputHandler::SetCursorMode(CursorMode::NAV3D);
    EXPECT_EQ(tf::Cursor::lockState(), tf::CursorLockMode::Locked);
    TouchInputHandler::SetCursorMode(CursorMode::MENU);
    EXPECT_EQ(tf::Cursor::lockState(), tf::CursorLockMode::None);
    TouchInputHandler::USE_CURSOR_MODE = false;
}

class TouchListener : public BaseTouchInput {
public:
    std::vector<std::string> seen;
    void OnDown(FingerTouch& f) override { seen.push_back(fmt::format("down {}", f.id)); }
    void OnHeld(FingerTouch& f) override { seen.push_back(fmt::format("held {}", f.id)); }
    void OnUp(FingerTouch& f) override { seen.push_back(fmt::format("up {}", f.id)); }
    void OnTap(FingerTouch& f) override { seen.push_back(fmt::format("tap {}", f.id)); }
    void OnSwipe(SwipeInfo& s) override { seen.push_back(fmt::format("swipe {}", Name(s.direction))); }
};

TEST(BaseTouchInput, ReceivesTheEventsOnlyWhileEnabled) {
    TouchRig rig;
    auto* listener = tf::GameObject::Create("Listener")->AddComponent<TouchListener>();
    // 600 pixels in one frame and a release on the next make this touch both short enough for a
    // tap and long enough for a swipe.
    rig.script->At(0).Down(0, {100, 500}).At(1).Move(0, {700, 500}).At(2).Up(0);
    rig.Run();
    // OnTap is subscribed before OnTouchHeld but raised at release: the manager's order rules.
    EXPECT_EQ(listener->seen, (Lines{"down 0", "held 0", "tap 0", "up 0", "swipe RIGHT"}));

    listener->seen.clear();
    listener->SetEnabled(false);
    rig.script->Now().Tap(0, {10, 10});
    rig.Run();
    EXPECT_TRUE(listener->seen.empty());

    listener->SetEnabled(true);  // subscribed once again, not twice
    rig.script->Now().Tap(0, {10, 10});
    rig.Run();
    EXPECT_EQ(listener->seen, (Lines{"down 0", "tap 0", "up 0"}));
}

// A session recorded with --record-input and replayed with --replay-input raises the same events.
TEST(TouchInputReplay, RecordedDragReplaysToTheIdenticalEventSequence) {
    // Both outlive the block below, whose end shuts down the recorded run before the replay starts
    // its own engine.
    std::string file;
    Lines recorded;
    {
        TouchRig rig;
        const std::string path = tf::Application::persistentDataPath() + "/drag.json";
        tf::InputRecorder recorder(path);
        rig.script->At(3).Drag(0, {200.5f, 300.25f}, {812.75f, 340.5f}, 9).After(5).Tap(0, {540, 960}, 3);
        rig.script->At(40).Down(0, {10, 10}).Move(0, {15, 12}).At(44).Up(0, {90, 12});
        rig.Run(10);
        recorder.Save();
        recorded = rig.log.Take();
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        file = text.str();
    }
    // Keeps the final comparison from passing on two empty or nearly empty logs.
    ASSERT_GT(recorded.size(), 20u);

    // Set up by hand, because a TouchRig would install its own scripted touches as the input
    // source.
    tf::EngineRunner runner;
    tf::InputReplayer replay;
    ASSERT_TRUE(replay.Parse(file)) << replay.error();
    tf::ScriptedTouches* source = replay.Install();
    TouchInputHandler* front = MakeFront(std::make_shared<TouchManagerSettings>(), true);
    ASSERT_NE(front, nullptr);
    EventLog log;
    log.Attach(*TouchInputHandler::TOUCH_MANAGER());
    // Replays exactly as many frames as were recorded, including the idle ones at the end.
    runner.RunFrames(static_cast<int>(replay.recording().frames));
    EXPECT_TRUE(source->finished());
    EXPECT_EQ(log.Take(), recorded);
}

}  // namespace
}  // namespace TouchInputTests
