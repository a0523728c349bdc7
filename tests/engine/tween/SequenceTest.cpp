/*
 * Checks sequences, which place tweens, callbacks, intervals and other sequences on one timeline
 * and play them as a unit. The fixture's tweens and callbacks write their name and the game time
 * into a shared event list, and the tests compare that list with the timeline worked out by hand.
 * A sequence has to be put together before it first plays; after that, frames are run and the
 * order, times and final values are checked. Killing, nesting, awaiting from a coroutine and
 * refused additions are covered too.
 */
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

// The length of one runner frame, used as slack because an event can fire no earlier than the
// first frame that reaches its time.
constexpr float kFrame = 1.f / 60.f;

class SequenceTest : public ::testing::Test {
protected:
    EngineRunner runner;
    struct Event {
        std::string what;
        float time;
    };
    // Shared by Note, Names and ExpectAt; entries stand in the order in which the callbacks ran.
    std::vector<Event> events;
    float a = 0, b = 0, c = 0;

    // The name is copied into the callback, and the time is read when it runs, not when it is
    // built.
    auto Note(std::string what) {
        return [this, what] { events.push_back({what, Time::time()}); };
    }
    // Animates from 0 into the given float, which must outlive the tween, and logs the name when
    // the tween starts rather than when it is created.
    Tween* Track(float* v, float to, float duration, const std::string& name) {
        return Tweens::Value(0.f, to, duration, [v](float x) { *v = x; })->OnStart(Note(name));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.what);
        return out;
    }
    // The time the event happened: on the first frame at or after `at`.
    void ExpectAt(const std::string& what, float at) const {
        for (const auto& e : events) {
            if (e.what != what) continue;
            // The small tolerance absorbs rounding in the summed frame times. The first event of
            // that name decides the result; later ones are not looked at.
            EXPECT_GE(e.time, at - 1e-4f) << what;
            EXPECT_LT(e.time, at + kFrame + 1e-4f) << what;
            return;
        }
        ADD_FAILURE() << what << " never happened";
    }
};

TEST_F(SequenceTest, TweensAndCallbacksRunAtTheirTimesOnTheTimeline) {
    Sequence* s = Tweens::NewSequence();
    // Timeline: a runs 0 to 0.5 and b 0.25 to 0.75, so the appended c runs 0.75 to 1. The callback
    // inserted at 0.3 leaves the end alone, the appended one lands at 1, and the interval moves
    // the end to 1.5.
    s->Insert(0, Track(&a, 1, 0.5f, "a"))
        ->Insert(0.25f, Track(&b, 1, 0.5f, "b"))
        ->Append(Track(&c, 1, 0.25f, "c"))
        ->InsertCallback(0.3f, Note("callback 0.3"))
        ->AppendCallback(Note("appended callback"))
        ->AppendInterval(0.5f)
        ->OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
    runner.RunFrames(100);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "callback 0.3", "c", "appended callback", "complete"}));
    ExpectAt("a", 0);
    ExpectAt("b", 0.25f);
    ExpectAt("callback 0.3", 0.3f);
    ExpectAt("c", 0.75f);
    ExpectAt("appended callback", 1.f);
    ExpectAt("complete", 1.5f);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(c, 1.f);
}

TEST_F(SequenceTest, JoinStartsWithTheLastAddedAndADelayedTweenWaitsInside) {
    // Join uses b's start at 0.2, not its end, and c's own delay of 0.1 is added to that, giving
    // 0.3. The sequence still ends with b at 0.2 + 0.3 = 0.5.
    Tweens::NewSequence()
        ->Append(Track(&a, 1, 0.2f, "a"))
        ->Append(Track(&b, 1, 0.3f, "b"))
        ->Join(Track(&c, 1, 0.1f, "c")->SetDelay(0.1f))
        ->OnComplete(Note("complete"));
    runner.RunFrames(40);
    ExpectAt("a", 0);
    ExpectAt("b", 0.2f);
    ExpectAt("c", 0.3f);
    ExpectAt("complete", 0.5f);
}

TEST_F(SequenceTest, ALaterStartOnTheTimelineWinsWhateverTheOrderOfInsertion) {
    float v = 0;
    // Both tweens end at 0.5 and write the same float. The one starting at 0.2 is applied last
    // although it was inserted first, so 5 remains and not 9.
    Tweens::NewSequence()
        ->Insert(0.2f, Tweens::Value(0.f, 5.f, 0.3f, [&](float x) { v = x; }))
        ->Insert(0, Tweens::Value(0.f, 9.f, 0.5f, [&](float x) { v = x; }));
    runner.RunFrames(40);
    EXPECT_EQ(v, 5.f);
}

TEST_F(SequenceTest, KillStopsEverythingInItWhereItStands) {
    bool childCompleted = false;
    Sequence* s = Tweens::NewSequence();
    s->Insert(0, Track(&a, 1, 1, "a")->OnComplete([&] { childCompleted = true; }))
        ->Insert(0.5f, Track(&b, 1, 1, "b"))
        ->InsertCallback(0.9f, Note("callback"))
        ->OnComplete(Note("complete"))
        ->OnKill(Note("kill"));
    TweenHandle seq = s;
    // Taken before the kill, so that the child's own state can be checked afterwards.
    TweenHandle first = s->tweens()[0];
    // 36 frames are 0.6 s: a and b are both under way, while the callback at 0.9 is still ahead.
    runner.RunFrames(36);
    const float stoodA = a, stoodB = b;
    seq.Kill();
    EXPECT_FALSE(first.IsActive());
    // Runs well past the planned end at 1.5 s, so anything left alive would show up in the values
    // or the events.
    runner.RunFrames(90);
    EXPECT_EQ(a, stoodA);
    EXPECT_EQ(b, stoodB);
    EXPECT_FALSE(childCompleted);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "kill"}));
}

TEST_F(SequenceTest, KillWithCompleteFinishesTheRestInTimelineOrder) {
    Sequence* s = Tweens::NewSequence();
    // The layout is a from 0 to 1, b from 0.5 to 1.5, and the last callback at 1.5, the end at the
    // time it is appended.
    s->Insert(0, Track(&a, 1, 1, "a"))
        ->InsertCallback(0.6f, Note("callback 0.6"))
        ->Insert(0.5f, Track(&b, 2, 1, "b")->OnComplete(Note("b complete")))
        ->AppendCallback(Note("last callback"))
        ->OnComplete(Note("complete"));
    // After 0.1 s just a has started. It must not log a second start when the kill completes it.
    runner.RunFrames(6);
    s->Kill(true);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 2.f);
    // In order of their places on the timeline: b (at 0.5) starts and completes before the callback at 0.6.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "b complete", "callback 0.6", "last callback",
                                                 "complete"}));
}

// The grid's rings: a sequence of bumps, each a sequence of two punches on one tile.
TEST_F(SequenceTest, NestedSequencesPlayAndEndTogetherAndCanBeAwaited) {
    // The handle is passed by value, so the suspended coroutine keeps its own copy of it.
    struct Waiter : Behaviour {
        bool resumed = false;
        Routine Await(TweenHandle h) {
            co_await Wait::ForTween(h);
            resumed = true;
        }
    };
    std::vector<Transform*> tiles;
    Sequence* rings = Tweens::NewSequence();
    for (int i = 0; i < 4; ++i) {
        Transform* t = GameObject::Create("tile")->transform();
        t->SetLocalPosition({static_cast<float>(i), 0, 0});
        tiles.push_back(t);
        Sequence* bump = Tweens::NewSequence();
        bump->Insert(0, Tweens::PunchPosition(t, {0, 0, -3}, 0.5f, 2, 1))
            ->Insert(0, Tweens::PunchScale(t, Vector3(1.2f), 0.5f, 2, 1));
        // The bumps start at 0, 0.1, 0.2 and 0.3 and last 0.5 s, so the whole ends at 0.3 + 0.5 =
        // 0.8.
        rings->Insert(0.1f * static_cast<float>(i), bump);
    }
    rings->OnComplete(Note("complete"));
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->Await(rings));
    // At 0.33 s the first tile is still in its punch; the 30 frames that follow bring the total to
    // 0.83 s, just past the end.
    runner.RunFrames(20);
    EXPECT_LT(tiles[0]->localPosition().z, 0.f);
    EXPECT_FALSE(waiter->resumed);
    runner.RunFrames(30);
    EXPECT_EQ(Names(), (std::vector<std::string>{"complete"}));
    ExpectAt("complete", 0.8f);
    EXPECT_TRUE(waiter->resumed);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->localPosition(), Vector3(static_cast<float>(i), 0, 0));
        EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->localScale(), Vector3(1));
    }
}

TEST_F(SequenceTest, ADestroyedTargetInsideASequenceStopsOnlyItsOwnTween) {
    GameObject* doomed = GameObject::Create("doomed");
    Sequence* s = Tweens::NewSequence();
    s->Insert(0, Tweens::LocalMoveX(doomed->transform(), 5, 1))
        ->Insert(0, Track(&a, 1, 1, "a"))
        ->OnComplete(Note("complete"));
    runner.RunFrames(10);
    // The object dies ten frames in, with its move still running; the sequence must carry on to
    // its end and still complete.
    DestroyImmediate(doomed);
    runner.RunFrames(60);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "complete"}));
}

TEST_F(SequenceTest, WaitForTweenResumesAfterTheEndAndNotBefore) {
    struct Waiter : Behaviour {
        int resumedFrame = -1;
        Routine Await(TweenHandle h) {
            co_await Wait::ForTween(h);
            resumedFrame = Time::frameCount();
        }
    };
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    // With no setter the tween writes nothing and merely lasts 0.1 s.
    TweenHandle t = Tweens::Value(0.f, 1.f, 0.1f, nullptr);
    waiter->StartCoroutine(waiter->Await(t));
    int endedFrame = -1;
    for (int i = 0; i < 20; ++i) {
        runner.Frame();
        if (endedFrame < 0 && !t.IsActive()) endedFrame = Time::frameCount();
        // While the coroutine is still waiting, the tween has either not ended or ended in this
        // very frame; a longer wait would fail here.
        if (waiter->resumedFrame < 0) {
            EXPECT_TRUE(endedFrame < 0 || Time::frameCount() == endedFrame);
        }
    }
    EXPECT_EQ(waiter->resumedFrame, endedFrame + 1);

    // A killed tween ends the wait too; an ended one does not suspend at all.
    TweenHandle killed = Tweens::Value(0.f, 1.f, 5.f, nullptr);
    waiter->StartCoroutine(waiter->Await(killed));
    killed.Kill();
    runner.RunFrames(2);
    EXPECT_GT(waiter->resumedFrame, endedFrame + 1);
    // Reset so that the next check cannot pass on the old value. No frame runs after
    // StartCoroutine, so the body has to finish inside that call.
    waiter->resumedFrame = -1;
    waiter->StartCoroutine(waiter->Await(killed));
    EXPECT_EQ(waiter->resumedFrame, Time::frameCount());
}

TEST_F(SequenceTest, ASequenceIsBuiltBeforeItPlaysAndTakesEachTweenOnce) {
    LogCapture log;
    Tween* shared = Tweens::Value(0.f, 1.f, 0.5f, nullptr);
    Sequence* first = Tweens::NewSequence()->Append(shared);
    // The tween stays with the first sequence, and the refused one is left empty.
    Sequence* second = Tweens::NewSequence()->Append(shared);
    EXPECT_EQ(second->entryCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Tweens] Can't add a tween that is already in a sequence"));

    Sequence* outer = Tweens::NewSequence()->Append(first);
    // outer already holds first, so this would close a loop in which two sequences contain each
    // other.
    first->Append(outer);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Tweens] Can't add a sequence to itself or to a sequence inside it"));

    Tween* running = Tweens::Value(0.f, 1.f, 0.5f, nullptr);
    // One frame is enough to start both the free tween and the second sequence, which makes the
    // next two additions illegal.
    runner.Frame();
    second->Append(Tweens::Value(0.f, 1.f, 0.5f, nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Tweens] A sequence can only be built before it starts playing"));
    Tweens::NewSequence()->Append(running);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Tweens] Can't add a tween that has already played or ended to a sequence"));
    // Four refused additions, one error apiece: a refusal must not log twice, and the allowed
    // calls must not log at all.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST_F(SequenceTest, ATweenChangedAfterJoiningStillPlaysToItsEnd) {
    Tween* late = Track(&a, 1, 0.2f, "a");
    Tweens::NewSequence()->Append(late)->OnComplete(Note("complete"));
    // The delay comes after the sequence has taken the tween in, so the end has to move from 0.2
    // to 0.3 + 0.2 = 0.5.
    late->SetDelay(0.3f);
    Tween* killedEarly = Track(&b, 1, 0.2f, "b");
    Sequence* s = Tweens::NewSequence()->Append(killedEarly);
    killedEarly->SetDelay(5);
    // Completing skips the delay of 5 s and still brings b to its end value, without a frame being
    // run.
    s->Kill(true);
    EXPECT_EQ(b, 1.f);
    EXPECT_TRUE(s->IsComplete());
    runner.RunFrames(40);
    EXPECT_EQ(a, 1.f);
    ExpectAt("complete", 0.5f);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstFrame) {
    // The timeline has length zero; the callback at 0 must still run, and before the completion in
    // the same frame.
    Tweens::NewSequence()->InsertCallback(0, Note("callback"))->OnComplete(Note("complete"));
    runner.Frame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"callback", "complete"}));
}

}  // namespace
}  // namespace tf
