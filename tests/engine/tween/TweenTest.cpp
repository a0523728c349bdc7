/*
 * Checks single tweens from creation to their end: easing, delays, callbacks, pausing, time scale,
 * value types, kills, targets and handles. The fixture starts an engine, creates one object and
 * offers a float that tweens read and write through lambdas, while the callbacks append to a list
 * of event names. Most tests create tweens, run a number of frames derived from the durations, and
 * then compare values and events. Handles are used where a tween may have ended, since they report
 * that instead of reaching whatever took its slot.
 */
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

class TweenTest : public ::testing::Test {
protected:
    EngineRunner runner;  // 1/60 s frames
    GameObject* go = GameObject::Create("tweened");
    Transform* tr = go->transform();
    float value = 0;
    std::vector<std::string> events;

    // The start value comes from the getter, so the tween sets out from whatever value holds when
    // it starts. It has no target, which is why a kill by target does not touch it.
    Tween* FloatTo(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // The text is copied into the callback, so callers can pass temporaries.
    auto Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenTest, MovesFromItsStartValueToItsEndWithOutQuadByDefault) {
    tr->SetLocalPosition({1, 0, 0});
    TweenHandle h = Tweens::LocalMove(tr, {3, 0, 0}, 0.5f)->OnComplete(Note("complete"));
    runner.RunFrames(15);  // half the time: OutQuad has covered three quarters of the way
    EXPECT_NEAR(tr->localPosition().x, 1 + 2 * 0.75f, 1e-4f);
    EXPECT_TRUE(h.IsActive());
    runner.RunFrames(15);
    EXPECT_EQ(tr->localPosition(), Vector3(3, 0, 0));
    EXPECT_FALSE(h.IsActive());
    // Another 30 frames make sure that an ended tween neither writes again nor completes twice.
    runner.RunFrames(30);
    EXPECT_EQ(tr->localPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndValue) {
    const Ease eases[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,   Ease::InOutSine,  Ease::InQuad,
                          Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,
                          Ease::InQuart,    Ease::OutQuart,   Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                          Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,   Ease::InOutExpo,  Ease::InCirc,
                          Ease::OutCirc,    Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                          Ease::InBack,     Ease::OutBack,    Ease::InOutBack, Ease::InBounce,   Ease::OutBounce,
                          Ease::InOutBounce};
    // Sized up front because the setters keep pointers to the elements; growing the vector later
    // would invalidate them.
    std::vector<float> values(std::size(eases), 0.f);
    for (std::size_t i = 0; i < std::size(eases); ++i) {
        float* v = &values[i];
        Tweens::Value(-2.f, 7.f, 0.25f, [v](float x) { *v = x; })->SetEase(eases[i]);
    }
    // After one of the 15 frames none may sit at 7 yet, which shows that the exact match below is
    // reached by playing and not at once.
    runner.RunFrames(1);
    for (std::size_t i = 0; i < std::size(eases); ++i) EXPECT_NE(values[i], 7.f) << EaseName(eases[i]);
    runner.RunFrames(15);
    for (std::size_t i = 0; i < std::size(eases); ++i) EXPECT_EQ(values[i], 7.f) << EaseName(eases[i]);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompleting) {
    // Linear, so that 30 of 60 frames give exactly half the way, 5 out of 10.
    TweenHandle h = FloatTo(10, 1)->SetEase(Ease::Linear)->OnComplete(Note("complete"))->OnKill(Note("kill"));
    runner.RunFrames(30);
    const float stood = value;
    EXPECT_NEAR(stood, 5.f, 1e-3f);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    runner.RunFrames(90);
    EXPECT_EQ(value, stood);
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    h.Kill(true);  // an ended tween stays ended
    EXPECT_EQ(value, stood);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndThenCompletes) {
    Tween* t = FloatTo(10, 1)->SetDelay(5)->OnComplete(Note("complete"))->OnKill(Note("kill"));
    runner.RunFrames(3);  // still in its delay
    // Changed during the delay, before the tween has read a start value. Completing must reach 10
    // regardless, with the completion reported before the kill.
    value = 2;
    t->Kill(true);
    EXPECT_EQ(value, 10.f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
}

// A tile that is lowered and lifted again in one frame: both lift tweens run, the later one wins.
TEST_F(TweenTest, OfTwoTweensOnOneValueStartedInOneFrameTheLaterOneWins) {
    value = -0.5f;
    FloatTo(0.f, 0.2f);
    FloatTo(-0.4f, 0.2f);
    // After 5 of 12 frames the first tween alone would have reached about -0.17, so a value below
    // -0.4 proves that the second one wrote last.
    runner.RunFrames(5);
    EXPECT_LT(value, -0.4f) << "the later tween is applied last on every update";
    runner.RunFrames(10);
    EXPECT_EQ(value, -0.4f);
}

// The puzzle camera: a hide started while a show still runs; the camera ends where the later one ends.
TEST_F(TweenTest, ALaterTweenStartedMidwayIsAppliedLastUntilItEnds) {
    tr->SetPosition({0, 20, 0});
    Tweens::MoveY(tr, 0, 0.5f)->SetEase(Ease::OutBack);
    runner.RunFrames(10);
    // The first tween would run until frame 30 and this one runs from frame 10 to 40. Were the
    // first applied last, the two would fight over y until it ended.
    Tweens::MoveY(tr, 20, 0.5f)->SetEase(Ease::OutBack);
    runner.RunFrames(40);
    EXPECT_EQ(tr->position().y, 20.f);
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
    tr->SetLocalPosition({0, 0, 5});
    // Both tweens write the same position, but x must keep its 2 while y goes on for another 0.2
    // s, and z must keep its 5.
    Tweens::LocalMoveX(tr, 2, 0.3f);
    Tweens::LocalMoveY(tr, -4, 0.5f);
    // One frame more than the 30 that 0.5 s takes, so rounding in the summed time cannot leave the
    // tween a step short.
    runner.RunFrames(31);
    EXPECT_EQ(tr->localPosition(), Vector3(2, -4, 5));
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndGameTimeOnesWait) {
    Time::SetTimeScale(0);
    float scaled = 0, unscaled = 0;
    Tweens::Value(0.f, 1.f, 0.5f, [&](float v) { scaled = v; });
    // SetUpdate(true) switches to real time, which keeps advancing at time scale 0; the sequence
    // below follows the same rule.
    TweenHandle real = Tweens::Value(0.f, 1.f, 0.5f, [&](float v) { unscaled = v; })->SetUpdate(true);
    TweenHandle seq = Tweens::NewSequence()->AppendInterval(0.5f)->SetUpdate(true);
    runner.RunFrames(31);
    EXPECT_EQ(unscaled, 1.f);
    EXPECT_FALSE(real.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(scaled, 0.f);
    // The waiting tween has used up none of its duration, so it needs the full 0.5 s from here.
    Time::SetTimeScale(1);
    runner.RunFrames(31);
    EXPECT_EQ(scaled, 1.f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Tween* t = Tweens::LocalMoveX(tr, 10, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear)->OnStart(Note("start"));
    TweenHandle h = t;
    runner.RunFrames(10);
    // Moved while the tween waits: it must start from 6, not from the 0 that was there when it was
    // created.
    tr->SetLocalPosition({6, 0, 0});
    // 29 frames in total, one short of the 0.5 s delay.
    runner.RunFrames(19);
    EXPECT_EQ(tr->localPosition().x, 6.f) << "a tween in its delay writes nothing";
    EXPECT_TRUE(events.empty());
    runner.RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_GE(tr->localPosition().x, 6.f);
    // At most two frames of 30 have been played by now, and 6 + 4 * 2/30 is about 6.27.
    EXPECT_LT(tr->localPosition().x, 6.3f);
    runner.RunFrames(30);
    EXPECT_EQ(tr->localPosition().x, 10.f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, CallbacksComeInOrderAndOnUpdateEveryFrame) {
    int updates = 0;
    FloatTo(1, 0.1f)
        ->SetDelay(0.05f)
        ->OnStart(Note("start"))
        ->OnUpdate([&] { ++updates; })
        ->OnComplete(Note("complete"))
        ->OnKill(Note("kill"));
    runner.RunFrames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
    // 0.1 s is six frames; a seventh is accepted because the end of the delay and rounding can
    // shift the count by one.
    EXPECT_GE(updates, 6);
    EXPECT_LE(updates, 7);
}

TEST_F(TweenTest, APausedTweenHoldsItsPlace) {
    Tween* t = FloatTo(1, 0.5f)->SetEase(Ease::Linear);
    TweenHandle h = t;
    // Six of 30 frames are played before the pause. The 60 paused frames must not count, and the
    // 30 after Play cover the remaining 24.
    runner.RunFrames(6);
    const float held = value;
    t->Pause();
    runner.RunFrames(60);
    EXPECT_EQ(value, held);
    EXPECT_TRUE(h.IsActive());
    h.get()->Play();
    runner.RunFrames(30);
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, CustomCurveEaseFollowsTheCurve) {
    const AnimationCurve bump{{0, 0}, {0.5f, 1}, {1, 0}};
    FloatTo(10, 0.5f)->SetEase(bump);
    // Half the time is the top of the curve, so the value reaches 10 there. The curve ends at 0,
    // so the tween finishes back on its start value and not on its end value.
    runner.RunFrames(15);
    EXPECT_NEAR(value, 10.f, 1e-3f);
    runner.RunFrames(16);
    EXPECT_EQ(value, 0.f);
}

TEST_F(TweenTest, TweensOfEveryValueType) {
    Vector2 v2{0};
    Color c = Color::black();
    Quaternion q;
    const Quaternion turned = Quaternion::AngleAxis(90, Vec3::up);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(1, 2), 0.2f);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 0.2f);
    Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, turned, 0.2f);
    Tweens::Scale(tr, 2.f, 0.2f);
    runner.RunFrames(6);
    // OutQuad at 0.5 is 0.75, so the rotation should have covered 67.5 of its 90 degrees: the
    // angle follows the ease evenly.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion()), 90 * EvaluateEase(Ease::OutQuad, 0.5f), 0.1f);
    // 13 frames in total, one more than 0.2 s needs; the locals captured by reference are still in
    // scope when the tweens end.
    runner.RunFrames(7);
    EXPECT_EQ(v2, Vector2(1, 2));
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
    EXPECT_EQ(q, turned);
    EXPECT_EQ(tr->localScale(), Vector3(2));
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweensWithoutTouchingIt) {
    int writes = 0;
    // The manager cannot see which object the lambdas touch, so SetTarget ties this tween to the
    // transform. LocalMove below gets its target from its own argument.
    TweenHandle h = Tweens::To([this] { return tr->localPosition(); },
                               [this, &writes](Vector3 p) {
                                   tr->SetLocalPosition(p);
                                   ++writes;
                               },
                               Vector3(5), 1.f)
                        ->SetTarget(tr)
                        ->OnComplete(Note("complete"))
                        ->OnKill(Note("kill"));
    TweenHandle move = Tweens::LocalMove(tr, Vector3(-5), 1.f);
    runner.RunFrames(10);
    Destroy(go);  // ends at the end of the frame
    // Lets the deferred destruction take effect before the writes are counted; from then on the
    // setter must not run again.
    runner.RunFrames(1);
    const int before = writes;
    runner.RunFrames(60);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenTest, CompletingATweenWhoseTargetIsGoneEndsItAsKilled) {
    GameObject* other = GameObject::Create("gone");
    Transform* otherTr = other->transform();
    Tween* t = Tweens::LocalMove(otherTr, Vector3(1), 1.f)->OnComplete(Note("complete"));
    TweenHandle h = t;
    DestroyImmediate(other);
    // The end value cannot be written to a destroyed transform, so even a completing kill ends the
    // tween without OnComplete.
    h.Kill(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, KillByTargetEndsEveryTweenOfThatTargetOnly) {
    GameObject* other = GameObject::Create("other");
    TweenHandle a = Tweens::LocalMove(tr, Vector3(1), 1.f)->OnComplete(Note("a complete"));
    TweenHandle b = Tweens::Scale(tr, 3.f, 1.f);
    TweenHandle keep = Tweens::LocalMove(other->transform(), Vector3(1), 1.f);
    TweenHandle untargeted = FloatTo(1, 1.f);
    TweenHandle nested = Tweens::PunchScale(tr, Vector3(1), 1.f);
    TweenHandle sibling = Tweens::PunchScale(other->transform(), Vector3(1), 1.f);
    // Puts one tween of each target into the same sequence, to show that a kill by target picks
    // out single children.
    TweenHandle seq = Tweens::NewSequence()->Insert(0, nested.get())->Insert(0, sibling.get());
    runner.RunFrames(5);
    const Vector3 stood = tr->localPosition();
    EXPECT_TRUE(Tweens::IsTweening(tr));
    // Counts a, b and the nested punch. The untargeted float tween, the sequence and its other
    // child keep running.
    EXPECT_EQ(Tweens::Kill(tr), 3);
    EXPECT_FALSE(Tweens::IsTweening(tr));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_TRUE(keep.IsActive());
    EXPECT_TRUE(untargeted.IsActive());
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(sibling.IsActive());
    runner.RunFrames(10);
    EXPECT_EQ(tr->localPosition(), stood);
    EXPECT_TRUE(events.empty());
    // Counts keep and sibling; completing them brings the other object's move to its end value.
    EXPECT_EQ(Tweens::Kill(other->transform(), true), 2);
    EXPECT_EQ(other->transform()->localPosition(), Vector3(1));
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
    TweenHandle old = FloatTo(1, 0.05f);
    runner.RunFrames(10);  // ended, then freed
    EXPECT_FALSE(old.IsActive());
    std::vector<TweenHandle> fresh;
    // Creating twenty makes it likely that one of them lands in the freed slot, and the old handle
    // must not reach it.
    for (int i = 0; i < 20; ++i) fresh.push_back(FloatTo(2, 1));
    old.Kill();
    EXPECT_EQ(old.get(), nullptr);
    for (const auto& h : fresh) EXPECT_TRUE(h.IsActive());
    // A handle that was never assigned counts as inactive, and killing it does nothing.
    EXPECT_FALSE(TweenHandle().IsActive());
    TweenHandle().Kill();
}

// Uses no fixture, because it needs two engines one after the other and the fixture would hold one
// throughout.
TEST(TweenHandleTest, AHandleFromAnEarlierEngineRunIsInactiveInTheNextOne) {
    TweenHandle h;
    {
        EngineRunner first;
        h = Tweens::Value(0.f, 1.f, 1.f, nullptr);
        EXPECT_TRUE(h.IsActive());
    }
    // Asked while no engine exists at all, so the handle must answer without one.
    EXPECT_FALSE(h.IsActive());
    EngineRunner second;
    std::vector<TweenHandle> fresh;
    // The new run may hand out the same slots again; the old handle must stay inactive and its
    // Kill must spare these tweens.
    for (int i = 0; i < 5; ++i) fresh.push_back(Tweens::Value(0.f, 1.f, 1.f, nullptr));
    EXPECT_FALSE(h.IsActive());
    h.Kill();
    for (const auto& f : fresh) EXPECT_TRUE(f.IsActive());
}

TEST_F(TweenTest, PastTheCapacityItGrowsWithOneWarningAndDropsNothing) {
    LogCapture log;
    // Room for 4 tweens and 1 sequence, so the 30 tweens and 3 sequences below exceed both limits.
    Tweens::SetCapacity(4, 1);
    int completed = 0;
    for (int i = 0; i < 30; ++i) Tweens::Value(0.f, 1.f, 0.1f, nullptr)->OnComplete([&] { ++completed; });
    Tweens::NewSequence()->AppendInterval(0.1f)->OnComplete([&] { ++completed; });
    Tweens::NewSequence()->AppendInterval(0.1f)->OnComplete([&] { ++completed; });
    Tweens::NewSequence()->AppendInterval(0.1f)->OnComplete([&] { ++completed; });
    // Growth is reported once per kind, however often the storage has to grow on the way to 30.
    EXPECT_EQ(log.Count(LogLevel::Warning, "tweens at once"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "sequences at once"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_GE(TweenManager::Instance()->tweenCapacity(), 30);
    EXPECT_EQ(Tweens::ActiveCount(), 33);
    // 8 frames are 0.13 s, past the 0.1 s that the tweens and the intervals last.
    runner.RunFrames(8);
    EXPECT_EQ(completed, 33);
}

TEST_F(TweenTest, BadCallsLogAnErrorAndReturnAnEndedTween) {
    LogCapture log;
    bool completed = false;
    // A failed call still returns a tween, already ended, so the chained setters need no null
    // check; the callback attached to it must never run.
    TweenHandle h = Tweens::LocalMove(nullptr, Vector3(1), 1.f)->SetEase(Ease::OutBack)->OnComplete([&] {
        completed = true;
    });
    TweenHandle g = Tweens::To(nullptr, [](float) {}, 1.f, 1.f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(g.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Tweens] LocalMove needs a transform"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Tweens] To needs both a getter and a setter"));
    // Longer than the 1 s both calls asked for, so a tween that was running after all would
    // complete and be noticed.
    runner.RunFrames(70);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringThePass) {
    TweenHandle victim = FloatTo(5, 1.f);
    TweenHandle spawned;
    float other = 0;
    Tweens::Value(0.f, 1.f, 0.05f, nullptr)->OnComplete([&] {
        victim.Kill();
        Tweens::KillAll();  // also reaches the completing tween itself, which has already ended
        // Created after KillAll inside the same callback, so it must survive and play on normally.
        spawned = Tweens::Value(0.f, 1.f, 0.05f, [&](float v) { other = v; });
    });
    // The first tween ends after three frames or so; the new one also needs three and is therefore
    // still active here.
    runner.RunFrames(4);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(spawned.IsActive());
    runner.RunFrames(5);
    EXPECT_EQ(other, 1.f);
    // Nothing may linger in the count after kills and creations made in the middle of an update
    // pass.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace tf
