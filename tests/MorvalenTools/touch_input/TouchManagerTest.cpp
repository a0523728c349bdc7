// TouchManager driven through the frame loop: scripted touches -> Input -> the front -> the manager.
#include "MorvalenTools/touch_input/TouchManager.h"

#include "MorvalenTools/touch_input/PinchDetector.h"

#include "engine/platform/Screen.h"
#include "tests/MorvalenTools/touch_input/TouchRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TouchInputTests {
namespace {

TEST(TouchManager, HeldEveryFrameThenReleaseEventsInOrderWithTheLastHeldPosition) {
    TouchRig rig;
    // OnNextTap empties itself once raised. Writing into the rig's own log shows where it falls
    // among the regular events: after up.
    rig.manager->OnNextTap.Add([&](FingerTouch& f) { rig.log.lines.push_back(fmt::format("nexttap {}", f.id)); });
    // Down, a move, two still frames, and the release lands elsewhere: 3 held frames = 0.05 s.
    rig.script->At(0).Down(0, {100, 100}).At(1).Move(0, {100, 130}).At(4).Up(0, {100, 200});
    rig.Run();
    // The release position 100,200 appears nowhere: the three release events all carry 100,130,
    // the last held position.
    EXPECT_EQ(rig.log.Take(), (Lines{
                                  "down 0 100,100",
                                  "held 0 100,130 +0,+30",
                                  "held 0 100,130 +0,+0",
                                  "held 0 100,130 +0,+0",
                                  "nodrag 0 100,130",
                                  "tap 0 100,130",
                                  "up 0 100,130",
                                  "nexttap 0",
                              }));
    // A normal release frees the slot, so the finger's record is gone, unlike after a cancelled
    // touch.
    EXPECT_EQ(rig.manager->CurrentTouchState(), TouchState::NONE);
    EXPECT_EQ(rig.manager->currentFinger(0), nullptr);

    // Held 0.2 s: no tap, and the one-shot tap event was already emptied.
    rig.script->Now().Tap(0, {300, 300}, 13);
    rig.Run();
    Lines lines = rig.log.Take();
    ASSERT_GE(lines.size(), 3u);
    // A tap line would stand between these two and a nexttap line after them, so comparing the
    // last two lines rules out both.
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"nodrag 0 300,300", "up 0 300,300"}));
}

// With the default single slot, the second finger changes the touch state to DOUBLE but raises no
// events. Finger 0 goes up on frame 5 and the state drops to NONE, although finger 1 stays down
// until frame 7. The four held frames, 1 to 4, make about 0.067 s, so the release still counts as
// a tap.
TEST(TouchManager, SecondFingerIsIgnoredAndReleasingTheFirstEndsTheTouch) {
    TouchRig rig;
    rig.script->At(0).Down(0, {100, 100}).At(2).Down(1, {500, 500}).At(4).Move(1, {520, 500});
    rig.script->At(5).Up(0).At(7).Up(1);
    rig.runner.RunFrames(3);
    EXPECT_EQ(rig.manager->CurrentTouchState(), TouchState::DOUBLE);
    rig.runner.RunFrames(3);
    EXPECT_EQ(rig.manager->CurrentTouchState(), TouchState::NONE);
    rig.Run();
    EXPECT_EQ(rig.log.Take(), (Lines{
                                  "down 0 100,100",
                                  "held 0 100,100 +0,+0",
                                  "held 0 100,100 +0,+0",
                                  "held 0 100,100 +0,+0",
                                  "held 0 100,100 +0,+0",
                                  "nodrag 0 100,100",
                                  "tap 0 100,100",
                                  "up 0 100,100",
                              }));
}

TEST(TouchManager, NextDownSubscribersAreCalledOnceAndResubscribingWaitsForTheFollowingDown) {
    TouchRig rig;
    int once = 0, again = 0;
    rig.manager->OnNextDown.Add([&](FingerTouch&) { ++once; });
    // A named std::function lets the lambda add itself again. It does so on its first call only,
    // so the first two taps bring the count to 2 and the third finds the list empty.
    std::function<void(FingerTouch&)> resubscribe = [&](FingerTouch&) {
        if (++again == 1) rig.manager->OnNextDown.Add(resubscribe);
    };
    rig.manager->OnNextDown.Add(resubscribe);
    rig.script->At(0).Tap(0, {10, 10}).After(2).Tap(0, {10, 10}).After(2).Tap(0, {10, 10});
    rig.Run();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(again, 2);
    EXPECT_TRUE(rig.manager->OnNextDown.empty());
}

TEST(TouchManager, FlickOf600PixelsIsASwipeUnlessHeldPastOneSecond) {
    TouchRig rig;
    int nextSwipes = 0;
    // A one-shot subscriber: it is counted for the first swipe and not for the second.
    rig.manager->onNextSwipe.Add([&](SwipeInfo&) { ++nextSwipes; });
    rig.script->At(0).Down(0, {100, 900}).At(10).Move(0, {700, 900}).At(11).Up(0);
    // 55 frames from down to release, still within the one second limit.
    rig.script->At(20).Down(0, {100, 900}).At(74).Move(0, {700, 900}).At(75).Up(0);  // released at 0.92 s
    rig.script->At(80).Down(0, {100, 900}).At(152).Move(0, {700, 900}).At(153).Up(0);  // 1.2 s: cancelled
    rig.Run();
    Lines swipes;
    // rfind with position 0 matches only at the start of the line, so this keeps the lines that
    // begin with the event's name.
    for (const auto& l : rig.log.Take())
        if (l.rfind("swipe", 0) == 0) swipes.push_back(l);
    EXPECT_EQ(swipes, (Lines{"swipe 0 RIGHT 90.0", "swipe 0 RIGHT 90.0"}));
    EXPECT_EQ(nextSwipes, 1);
    // The swipe record stays readable after release and describes the last touch, the one held too
    // long.
    EXPECT_TRUE(rig.manager->swipe().cancelled);
}

// Swipe angles run clockwise from straight up: 0 is up, 90 right, 180 down, 270 left. Each
// diagonal belongs to the sector that starts there, so 45 is RIGHT, 135 DOWN, 225 LEFT and 315 UP.
// The length limit is inclusive: 500 pixels to the left is a swipe, 499 to the right is not.
TEST(TouchManager, SwipeDirectionsAndTheirBoundaries) {
    TouchRig rig;
    struct Case {
        tf::Vector2 move;
        const char* expected;  // null: too short, no swipe
    };
    const Case cases[] = {
        {{500, 500}, "swipe 0 RIGHT 45.0"},   {{-500, 500}, "swipe 0 UP 315.0"},
        {{500, -500}, "swipe 0 DOWN 135.0"},  {{-500, -500}, "swipe 0 LEFT 225.0"},
        {{0, 600}, "swipe 0 UP 0.0"},         {{0, -600}, "swipe 0 DOWN 180.0"},
        {{-500, 0}, "swipe 0 LEFT 270.0"},    {{499, 0}, nullptr},
    };
    // The centre of the 1080 x 1920 screen, from which the longest moves, 500 across and 600 up or
    // down, stay on the screen.
    const tf::Vector2 centre{540, 960};
    for (const Case& c : cases) {
        rig.script->Now().Down(0, centre).After(1).Move(0, centre + c.move).After(1).Up(0);
        rig.Run();
        Lines swipes;
        for (const auto& l : rig.log.Take())
            if (l.rfind("swipe", 0) == 0) swipes.push_back(l);
        EXPECT_EQ(swipes, c.expected ? Lines{c.expected} : Lines{}) << c.move.x << "," << c.move.y;
    }
}

TEST(TouchManager, MoveTypeWithoutActivationHasZeroThresholds) {
    auto settings = std::make_shared<TouchManagerSettings>();
    settings->useMoveType = true;
    TouchRig rig(settings);
    EXPECT_EQ(rig.manager->MoveTypeTresholds(), tf::Vector2(0, 0));
    // The still frames 1 and 2 raise no move, since a zero delta does not exceed a zero threshold.
    // Frame 3 moves one pixel down and settles the type; the 400 pixels to the right on frame 4 no
    // longer change it.
    rig.script->At(0).Down(0, {500, 500}).At(3).Move(0, {500, 499}).At(4).Move(0, {900, 499}).At(5).Up(0);
    rig.Run();
    Lines moves;
    for (const auto& l : rig.log.Take())
        if (l.rfind("move", 0) == 0) moves.push_back(l);
    EXPECT_EQ(moves, Lines{"move Down"});  // the first movement, a single pixel; once per touch
    EXPECT_EQ(rig.manager->LastMoveType(), TouchMoveType::Down);
}

TEST(TouchManager, ActivatedMoveTypesCompareSpeedWithTheThresholds) {
    TouchRig rig;  // 1080 x 1920: thresholds (540, 960) pixels per second, 9 and 16 pixels per frame
    // Activation writes to the settings object the rig shares with the manager, which is why the
    // flag can be read back through rig.settings.
    rig.manager->ActivateMoveTypes();
    EXPECT_TRUE(rig.settings->useMoveType);
    struct Case {
        tf::Vector2 perFrame;
        const char* expected;
    };
    // The comparison is strict: 9 across and 16 up equal the thresholds and raise nothing, while
    // 10 and 17 do. The last case exceeds both limits, and the horizontal direction wins.
    const Case cases[] = {
        {{9, 0}, nullptr}, {{-10, 0}, "move Left"}, {{0, 16}, nullptr},
        {{0, -17}, "move Down"}, {{0, 17}, "move Up"}, {{20, -20}, "move Right"},
    };
    for (const Case& c : cases) {
        const tf::Vector2 p{540, 960};
        // The second move goes to twice the offset, so the speed is the same on both frames. A
        // single move line is still expected, as the type is reported once per touch.
        rig.script->Now().Down(0, p).After(1).Move(0, p + c.perFrame).After(1).Move(0, p + 2.f * c.perFrame).After(1).Up(0);
        rig.Run();
        Lines moves;
        for (const auto& l : rig.log.Take())
            if (l.rfind("move", 0) == 0) moves.push_back(l);
        EXPECT_EQ(moves, c.expected ? Lines{c.expected} : Lines{}) << c.perFrame.x << "," << c.perFrame.y;
    }
    rig.manager->DeactivateMoveTypes();
    EXPECT_FALSE(rig.settings->useMoveType);
}

TEST(TouchManager, SetSensitivityScalesTheScreen) {
    TouchRig rig;
    ASSERT_EQ(tf::Screen::width(), 1080);
    ASSERT_EQ(tf::Screen::height(), 1920);
    // The expected threshold is the screen size times one minus the sensitivity, with the
    // sensitivity clamped to 0..1. So 0.5 gives half the screen, 1.5 acts like 1 and gives zero,
    // and -1 acts like 0 and gives the full size.
    const std::pair<float, tf::Vector2> cases[] = {
        {0.5f, {540, 960}}, {1.5f, {0, 0}}, {-1.f, {1080, 1920}}, {0.f, {1080, 1920}}, {1.f, {0, 0}}};
    for (const auto& [s, expected] : cases) {
        rig.manager->SetSensitivity(s);
        EXPECT_EQ(rig.manager->MoveTypeTresholds(), expected) << s;
    }
}

TEST(TouchManager, TouchZoneFiltersAndLateRecordsStartWhereTheFingerIs) {
    auto settings = std::make_shared<TouchManagerSettings>();
    settings->touchRectArea = {0, 0, 1, 0.5f};  // the lower half
    TouchRig rig(settings);
    EXPECT_EQ(rig.manager->InputRect(), tf::Rect(0, 0, 1080, 960));
    // Begins in the upper half, slides into the zone, leaves it, comes back.
    rig.script->At(0).Down(0, {100, 1500}).At(2).Move(0, {100, 500}).At(3).Move(0, {100, 1200});
    rig.script->At(4).Move(0, {100, 600}).At(12).Up(0);
    rig.Run();
    // The record is made on frame 2 at 100,500, not at the touch's real start. Frame 3 lies
    // outside and raises nothing, but the record is kept, so frame 4 measures +100 from y 500
    // instead of -600 from y 1200. Nine held frames make 0.15 s, too long for a tap.
    EXPECT_EQ(rig.log.Take(), (Lines{
                                  "down 0 100,500",
                                  "held 0 100,500 +0,+0",
                                  "held 0 100,600 +0,+100",  // from the last position seen inside the zone
                                  "held 0 100,600 +0,+0",
                                  "held 0 100,600 +0,+0",
                                  "held 0 100,600 +0,+0",
                                  "held 0 100,600 +0,+0",
                                  "held 0 100,600 +0,+0",
                                  "held 0 100,600 +0,+0",
                                  "held 0 100,600 +0,+0",
                                  "nodrag 0 100,600",
                                  "up 0 100,600",
                              }));
}

TEST(TouchManager, ATouchBeganOutsideTheZoneEndsTheFrameForLaterTouches) {
    auto settings = std::make_shared<TouchManagerSettings>();
    // Two slots, so that finger 1 is not turned away merely because the manager has room for one
    // touch.
    settings->MaxSimultaneousTouch = 2;
    settings->touchRectArea = {0, 0, 0.5f, 1};
    settings->touchZoneInverse = true;  // only the right half
    TouchRig rig(settings);
    rig.script->At(0).Down(0, {100, 100}).Down(1, {900, 100}).At(2).Up(0).At(3).Up(1);
    rig.Run();
    // Finger 1 is only seen once finger 0 is gone, as a late record.
    EXPECT_EQ(rig.log.Take(), (Lines{
                                  "down 1 900,100",
                                  "held 1 900,100 +0,+0",
                                  "nodrag 1 900,100",
                                  "tap 1 900,100",
                                  "up 1 900,100",
                              }));
}

TEST(TouchManager, DragRestrictionSplitsTheRelease) {
    auto settings = std::make_shared<TouchManagerSettings>();
    settings->useDragRestriction = true;  // 0.1 of 1080 x 1920: 108 and 192 pixels
    TouchRig rig(settings);
    // Each axis is compared with its own limit, and a move equal to the limit is no drag. The last
    // case is about 215 pixels long but stays under 108 across and 192 up, so it counts as no
    // drag.
    const std::pair<tf::Vector2, const char*> cases[] = {
        {{108, 0}, "nodrag"}, {{109, 0}, "afterdrag"}, {{0, -193}, "afterdrag"}, {{-100, 190}, "nodrag"}};
    for (const auto& [move, expected] : cases) {
        rig.script->Now().Drag(0, {540, 960}, tf::Vector2(540, 960) + move, 4);
        rig.Run();
        Lines lines = rig.log.Take();
        ASSERT_GE(lines.size(), 3u);
        // These moves are too short for a swipe, so the release ends with the drag verdict, tap
        // and up, which puts the verdict third from the end. Cutting at the first space leaves
        // just the event's name.
        EXPECT_EQ(lines[lines.size() - 3].substr(0, lines[lines.size() - 3].find(' ')), expected) << move.x;
    }
}

TEST(TouchManager, CancelledTouchRaisesNothingAndKeepsItsRecordUntilTheNextDown) {
    TouchRig rig;
    rig.script->At(0).Down(0, {100, 100}).At(1).Move(0, {120, 100}).At(2).Cancel(0).At(5).Down(0, {300, 300});
    rig.runner.RunFrames(4);
    EXPECT_EQ(rig.log.Take(), (Lines{"down 0 100,100", "held 0 120,100 +20,+0"}));
    // Cancelling raises no release event and leaves the last position in the slot. Code that reads
    // currentFinger must not take a non-null result as proof that a finger is down.
    ASSERT_NE(rig.manager->currentFinger(0), nullptr);
    EXPECT_EQ(rig.manager->currentFinger(0)->current, tf::Vector2(120, 100));
    rig.runner.RunFrames(2);
    EXPECT_EQ(rig.log.Take(), (Lines{"down 0 300,300"}));
    // The new down replaces the old record, so nothing of the cancelled touch remains in its start
    // position.
    EXPECT_EQ(rig.manager->currentFinger(0)->start, tf::Vector2(300, 300));
}

TEST(TouchManager, TwoFingerModeRaisesPinchAndTurn) {
    auto settings = std::make_shared<TouchManagerSettings>();
    settings->MaxSimultaneousTouch = 2;
    settings->overrideDoubleTouchMode = false;
    settings->useTwoFingerTouch = true;
    TouchRig rig(settings);
    // Finger 1 ends up 300 pixels from finger 0. Turning on that same radius leaves the distance
    // unchanged, so frame 2 raises a turn without a pinch.
    const float r = 300, a = 10 * tf::Mathf::Deg2Rad;
    rig.script->At(0).Down(0, {400, 960}).Down(1, {680, 960});
    rig.script->At(1).Move(1, {700, 960});                                      // apart by 20 pixels
    rig.script->At(2).Move(1, {400 + r * std::cos(a), 960 + r * std::sin(a)});  // turned by 10 degrees
    rig.script->At(3).Up(0);
    rig.runner.RunFrames(4);
    // The distance grows from 280 to 300, hence 20. The turn value equals 10 degrees times pi/2,
    // or 15.71, so it is not plain degrees. No down or held lines appear for either finger in this
    // mode.
    EXPECT_EQ(rig.log.Take(), (Lines{"pinch 20.00", "turn 15.71"}));
    // Finger 0 is still reported on its release frame, so the state stays DOUBLE for one frame
    // more.
    EXPECT_EQ(rig.manager->CurrentTouchState(), TouchState::DOUBLE);
    rig.runner.Frame();  // one finger left: the two-finger mode ends
    EXPECT_EQ(rig.manager->CurrentTouchState(), TouchState::NONE);
    rig.runner.Frame();  // and the remaining finger is picked up as a late record
    Lines lines = rig.log.Take();
    ASSERT_EQ(lines.size(), 2u);
    // The other line is the held that a late record raises in the same frame. Only the start is
    // compared, because the finger rests at a fractional position.
    EXPECT_EQ(lines[0].substr(0, 7), "down 1 ");
}

// This angle runs anticlockwise from the positive x axis in degrees, unlike the swipe angle.
// Straight down gives 270 rather than -90, and two equal points give 0.
TEST(TouchManager, PinchDetectorAngle) {
    using P = PinchDetector;
    EXPECT_FLOAT_EQ(P::Angle({0, 0}, {1, 0}), 0);
    EXPECT_FLOAT_EQ(P::Angle({0, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(P::Angle({0, 0}, {-1, 0}), 180);
    EXPECT_FLOAT_EQ(P::Angle({0, 0}, {0, -1}), 270);
    EXPECT_FLOAT_EQ(P::Angle({5, 5}, {5, 5}), 0);
}

}  // namespace
}  // namespace TouchInputTests
