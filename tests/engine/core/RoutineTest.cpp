/*
 * Checks when a coroutine goes on after each kind of wait, and what stops it. StartCoroutine runs
 * a routine of Host up to its first wait at once; after that the frames of the EngineRunner resume
 * it, and each step leaves a word in the host's log for the test to compare. A routine depends on
 * its host's object being active, not on the behaviour being enabled.
 */
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    Routine AfterSeconds(float s) {
        co_await Wait::Seconds(s);
        log.push_back("seconds");
    }
    Routine AfterRealSeconds(float s) {
        co_await Wait::RealSeconds(s);
        log.push_back("real");
    }
    // Takes the condition by value: the routine is suspended while the caller moves on, so a
    // reference to the caller's temporary would dangle.
    Routine UntilTrue(std::function<bool()> c) {
        co_await Wait::Until(std::move(c));
        log.push_back("until");
    }
    Routine Steps() {
        log.push_back("step0");
        co_await Wait::NextFrame();
        log.push_back("step1");
        co_await Wait::NextFrame();
        log.push_back("step2");
    }
    Routine Inner() {
        log.push_back("inner start");
        co_await Wait::NextFrame();
        log.push_back("inner end");
    }
    Routine Outer() {
        log.push_back("outer start");
        // Runs Inner up to its first wait at once. When Inner ends, Outer goes on in the same
        // frame, without a wait of its own.
        co_await Inner();
        log.push_back("outer end");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before host because members are built in order, and creating the host needs the
    // running engine.
    EngineRunner runner;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitThenOneStepPerFrame) {
    host->StartCoroutine(host->Steps());
    EXPECT_EQ(host->log, (std::vector<std::string>{"step0"}));
    runner.Frame();
    EXPECT_EQ(host->log.back(), "step1");
    runner.Frame();
    EXPECT_EQ(host->log.back(), "step2");
}

TEST_F(RoutineTest, SecondsOfGameTimeNeverPassAtTimeScaleZero) {
    Time::SetTimeScale(0);
    host->StartCoroutine(host->AfterSeconds(2));
    // About 10 s of real time at 1/60 s a frame, far more than the wait of 2 s, yet no game time
    // has passed.
    runner.RunFrames(600);
    EXPECT_TRUE(host->log.empty());
    Time::SetTimeScale(1);
    runner.RunFor(2.1f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"seconds"}));
}

TEST_F(RoutineTest, RealSecondsPassAtTimeScaleZero) {
    Time::SetTimeScale(0);
    host->StartCoroutine(host->AfterRealSeconds(0.5f));
    // 40 frames are about 0.67 s of real time, enough for the wait of 0.5 s.
    runner.RunFrames(40);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineTest, SecondsResumeOnTheFrameTheTimeIsReached) {
    host->StartCoroutine(host->AfterSeconds(0.5f));
    runner.RunUntil([&] { return !host->log.empty(); });
    EXPECT_GE(Time::time(), 0.5f);
    // The wait may end at most one frame of 1/60 s late; the last term allows for rounding.
    EXPECT_LT(Time::time(), 0.5f + 1.f / 60.f + 1e-4f);
}

TEST_F(RoutineTest, UntilWithATrueConditionFiresOnTheNextFrameNotAtOnce) {
    host->StartCoroutine(host->UntilTrue([] { return true; }));
    // The condition is true already, but starting the routine only reaches the wait and does not
    // pass it.
    EXPECT_TRUE(host->log.empty());
    runner.Frame();
    EXPECT_EQ(host->log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    auto h = host->StartCoroutine(host->AfterSeconds(0.1f));
    EXPECT_TRUE(Routines::IsRunning(h));
    host->StopCoroutine(h);
    EXPECT_FALSE(Routines::IsRunning(h));
    // Runs far past the 0.1 s the routine was waiting for, to show that stopping it was final.
    runner.RunFor(1);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionInsideTheOuter) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer start", "inner start"}));
    runner.Frame();
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
    auto h1 = host->StartCoroutine(host->Steps());
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(Routines::IsRunning(h1));
    // Activating the object again does not revive the stopped routine: in the three frames that
    // follow, "step1" is never logged.
    host->gameObject()->SetActive(true);
    runner.RunFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"step0"}));

    // Suspended inside Inner when the object is destroyed, so the nested routine has to end along
    // with the outer one.
    auto h2 = host->StartCoroutine(host->Outer());
    Destroy(host->gameObject());
    runner.RunFrames(3);
    // The host is gone by now, so the checks read only the handle and the global count.
    EXPECT_FALSE(Routines::IsRunning(h2));
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    host->StartCoroutine(host->Steps());
    // Stops the behaviour's own updates, while both remaining steps still run in the next two
    // frames.
    host->SetEnabled(false);
    runner.RunFrames(2);
    EXPECT_EQ(host->log.back(), "step2");
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithAnError) {
    LogCapture log;
    host->gameObject()->SetActive(false);
    // Calling Steps() only creates the routine; its body begins in StartCoroutine. After the
    // refusal not even "step0" is logged, and the returned handle is empty.
    auto h = host->StartCoroutine(host->Steps());
    EXPECT_FALSE(h);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "inactive"), 1);
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaitsResumeInTheirPhases) {
    struct Phases : Behaviour {
        std::vector<std::string> seen;
        void Update() override { seen.push_back("update"); }
        void LateUpdate() override { seen.push_back("late"); }
        Routine Run() {
            co_await Wait::EndOfFrame();
            seen.push_back("end");
            co_await Wait::FixedStep();
            seen.push_back("fixed");
        }
    };
    auto* p = GameObject::Create("p")->AddComponent<Phases>();
    runner.Frame();
    // The first frame gets the new behaviour going; clearing its entries makes the positions below
    // refer to frames in which the routine runs.
    p->seen.clear();
    p->StartCoroutine(p->Run());
    // The first frame ends the end-of-frame wait. The two after it add about 0.033 s, so a fixed
    // step of 0.02 s is sure to follow.
    runner.RunFrames(3);  // 1/60 s frames: a 0.02 s fixed step falls in most of them
    // the end-of-frame wait resumes after LateUpdate of the frame, the fixed one before the next Update
    auto pos = [&](const std::string& s) { return std::find(p->seen.begin(), p->seen.end(), s) - p->seen.begin(); };
    EXPECT_LT(pos("late"), pos("end"));
    EXPECT_LT(pos("end"), pos("fixed"));
    // Nothing may come between the resumed fixed wait and the Update of the same frame.
    EXPECT_EQ(p->seen[static_cast<std::size_t>(pos("fixed")) + 1], "update");
}

}  // namespace
}  // namespace tf
