// The camera manager: the registry, switching cameras with transitions and their callbacks.
#include "tests/MorvalenTools/camera/ManagerRig.h"

#include "MorvalenTools/camera/ManagedFreeLookCamera.h"
#include "MorvalenTools/camera/ManagedVirtualCamera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace CameraTests {
namespace {

using tf::Vector3;

// A managed camera signals its state through the virtual camera's priority: -1 at rest and 1 once
// current. The two cameras here differ only in stayActivate, which decides whether the game object
// stays on; the resting priority is the same for both.
TEST(ManagedCamera, RestsInactiveAtPriorityMinusOneUntilCurrent) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* stay = rig.Make("Stay", {5, 0, 0}, {.stayActivate = true});
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->IsActivated());
    EXPECT_TRUE(stay->gameObject()->activeSelf()) << "stayActivate keeps the object active";
    EXPECT_EQ(a->VirtualCamera()->priority(), -1);
    EXPECT_EQ(stay->VirtualCamera()->priority(), -1);
    // Registration does not depend on the object being active: A is switched off at this point and
    // still counts.
    EXPECT_EQ(rig.manager->ManagedCameras().size(), 2u);

    a->Transition();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->VirtualCamera()->priority(), 1);
    EXPECT_EQ(rig.manager->CurrentManagedCamera(), a);
    // The manager's current camera changes inside Transition, while the brain's choice is read
    // only after a frame has let it compare priorities.
    rig.runner.Frame();
    EXPECT_EQ(rig.brain()->activeVirtualCamera(), a->VirtualCamera());
}

// Counts hook calls from zero, so the calls made while the rig builds the camera are included in
// the totals that the test checks.
struct CountingCamera : ManagedCamera {
    int activations = 0, deactivations = 0;
    void OnActivate() override { ++activations; }
    void OnDeactivate() override { ++deactivations; }
};

TEST(ManagedCamera, OutgoingCameraThatStaysActiveKeepsTrackingAtPriorityMinusOne) {
    ManagerRig rig;
    auto* stay = rig.Make<CountingCamera>("Stay", {0, 0, 0}, {.stayActivate = true});
    EXPECT_EQ(stay->activations, 1) << "created active, the hook still runs";
    // Without stayActivate the camera is switched off again as part of its creation, so one
    // deactivation is already on the count before any transition has involved it.
    auto* other = rig.Make<CountingCamera>("Other", {10, 0, 0});
    EXPECT_EQ(other->deactivations, 1);
    stay->Transition();
    rig.runner.Frame();
    EXPECT_EQ(stay->activations, 1) << "already active: Activate() does nothing";
    // No frame runs between this request and the checks on Stay. Its deactivation hook and
    // priority drop happen inside the call, while the brain still shows it and can use it as the
    // start of the blend.
    other->Transition(0.5f);
    EXPECT_EQ(stay->deactivations, 1);
    EXPECT_FALSE(stay->IsActivated());
    EXPECT_TRUE(stay->gameObject()->activeSelf());
    EXPECT_TRUE(stay->VirtualCamera()->isLive());
    EXPECT_EQ(stay->VirtualCamera()->priority(), -1);
    EXPECT_EQ(other->activations, 1);
    // 0.6 s outlasts the 0.5 s blend, so the position can be compared exactly with Other's own
    // instead of with a point near the end.
    rig.runner.RunFor(0.6f);
    EXPECT_EQ(rig.position(), Vector3(10, 0, 0));
}

// Other is registered first but never asks to be current, so order of creation alone makes no
// camera current. A single frame is enough to reach (1, 2, 3), which a blend with a duration could
// not do.
TEST(ManagedCamera, SetCurrentAtAwakeMakesTheFirstCameraCurrentWithACut) {
    ManagerRig rig;
    rig.Make("Other", {9, 9, 9});
    auto* first = rig.Make("First", {1, 2, 3}, {.setCurrentAtAwake = true});
    EXPECT_EQ(rig.manager->CurrentManagedCamera(), first);
    rig.runner.Frame();
    EXPECT_EQ(rig.position(), Vector3(1, 2, 3));
}

// With no earlier camera there is nothing to blend from, so the 2 s duration does not delay the
// callback and the progression reads 1 straight away. The extra frames check that no second call
// follows.
TEST(CameraManager, FirstTransitionCallsBackAtOnce) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    int calls = 0;
    rig.manager->Transition(a, 2.f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(rig.manager->CurrentTransition()->progression(), 1);
    rig.runner.RunFrames(3);
    EXPECT_EQ(calls, 1);
}

// A repeated request is dropped whole: neither its 0.2 s duration nor its callback replaces what
// is running. The 120 frames at the end outlast both durations, so a callback that was merely
// queued would have shown up.
TEST(CameraManager, RequestingTheCurrentCameraAgainChangesNothing) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {10, 0, 0});
    a->Transition();
    rig.manager->Transition(b, 1.f);
    TransitionAsset* running = rig.manager->CurrentTransition();
    rig.runner.RunFrames(10);
    int calls = 0;
    rig.manager->Transition(b, 0.2f, [&] { ++calls; });
    EXPECT_EQ(rig.manager->CurrentTransition(), running) << "the running transition goes on";
    rig.runner.RunFrames(120);
    EXPECT_EQ(calls, 0);
}

// The callback comes once, when the transition's duration of real time has passed.
TEST(CameraManager, CompletionCallbackComesOnceAfterTheDuration) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {10, 0, 0});
    a->Transition();
    // Lets the brain take A as its live camera first, so that the next request is a real blend
    // from A and not another first cut.
    rig.runner.Frame();
    int calls = 0;
    double calledAt = -1;
    const double start = tf::Time::unscaledTimeAsDouble();
    tf::Time::SetTimeScale(0.25f);  // real time: slow motion does not stretch it
    // At a quarter of normal speed, a wait on game time would need 4 s, or 240 frames, to cover
    // this 1 s transition. The callback on frame 60 shows that the wait reads unscaled time.
    b->Transition(1.f, [&] {
        ++calls;
        calledAt = tf::Time::unscaledTimeAsDouble();
    });
    // The outgoing camera's object goes off at once, not when the blend ends, because A was made
    // without stayActivate.
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // A frame lasts 1/60 s, so 59 frames stop one short of the full second: progression is 59/60
    // and the callback is still due on the next frame.
    rig.runner.RunFrames(59);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(rig.manager->CurrentTransition()->progression(), 59 / 60.f, 1e-3f);
    rig.runner.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt - start, 1.0, 1e-6);
    rig.runner.RunFrames(120);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(rig.position().x, 10, 1e-4f);
    // The time scale is set through a static call and not on this rig, so it is put back for the
    // tests that follow.
    tf::Time::SetTimeScale(1);
}

// A new request replaces the running one completely. The old callback is lost, not called early,
// and the new blend starts from the view as it stands between A and B.
TEST(CameraManager, NewRequestHalfWayDropsTheFirstCallbackAndBlendsOnWithoutAJump) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {10, 0, 0});
    auto* c = rig.Make("C", {0, 10, 0});
    a->Transition();
    rig.runner.Frame();
    int first = 0, second = 0;
    rig.manager->Transition(b, 1.f, [&] { ++first; });
    rig.runner.RunFrames(30);
    Vector3 before = rig.position();
    rig.manager->Transition(c, 1.f, [&] { ++second; });
    EXPECT_EQ(rig.manager->CurrentManagedCamera(), c) << "current at once, before the blend ends";
    // One frame into the new blend the view may have moved by less than 0.01. Starting again from
    // A's or B's own position would show here as a jump of several units.
    rig.runner.Frame();
    EXPECT_LT(tf::Vec::Distance(rig.position(), before), 0.01f);
    // With the frame above this makes 59 frames since the second request, so its 1 s is counted
    // from that request and ends on the next frame.
    rig.runner.RunFrames(58);
    EXPECT_EQ(second, 0);
    rig.runner.Frame();
    EXPECT_EQ(second, 1);
    // The first transition's second ran out long ago, so a callback that was still pending would
    // have been counted by now.
    rig.runner.RunFrames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(rig.position(), Vector3(0, 10, 0));
}

// An asset can be shared between cameras, so its run state must not be written to. The manager
// plays a copy with the same duration and curve, and progression and camera references are kept
// there.
TEST(CameraManager, PlaysACopyAndLeavesTheAssetAlone) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {10, 0, 0});
    a->Transition();
    auto asset = TransitionAsset::Create(0.75f, tf::AnimationCurve::Linear(0, 0, 1, 1));
    b->SetDefaultTransition(asset);
    b->Transition();
    ASSERT_NE(rig.manager->CurrentTransition(), nullptr);
    EXPECT_NE(rig.manager->CurrentTransition(), asset.get());
    EXPECT_FLOAT_EQ(rig.manager->CurrentTransition()->Duration(), 0.75f);
    EXPECT_FLOAT_EQ(asset->progression(), 0);
    // A transition built from a curve reaches the brain as a Custom blend, with the time taken
    // from the asset.
    EXPECT_EQ(rig.brain()->defaultBlend.style, tf::CameraBlendStyle::Custom);
    EXPECT_FLOAT_EQ(rig.brain()->defaultBlend.time, 0.75f);
    // 0.75 s is 45 frames, so the copy has run to its end when the asset is checked again.
    rig.runner.RunFrames(60);
    EXPECT_FLOAT_EQ(asset->progression(), 0);
    EXPECT_EQ(asset->managedCameraIn(), nullptr);
}

// B has no default transition of its own, so a request without arguments takes the duration and
// style set on the manager.
TEST(CameraManager, ManagedCameraFallsBackOnTheManagersDefaultTransition) {
    ManagerRig rig;
    rig.manager->SetDefaultTransition(TransitionAsset::Create(1.5f, tf::CameraBlendStyle::Linear));
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {10, 0, 0});
    a->Transition();
    b->Transition();
    EXPECT_FLOAT_EQ(rig.manager->CurrentTransition()->Duration(), 1.5f);
    EXPECT_EQ(rig.brain()->defaultBlend.style, tf::CameraBlendStyle::Linear);
}

// Both values are in seconds: the limit passed in and the duration that should result.
struct SpeedCase {
    float maxDuration;
    float expected;
};

class TransitionBySpeed : public ::testing::TestWithParam<SpeedCase> {};

// A camera 25 units from the real camera, at speed 10.
TEST_P(TransitionBySpeed, TakesDistanceOverSpeedWithinTheLimit) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* far = rig.Make("Far", {0, 15, 20});
    a->Transition();
    // Puts the real camera on A at the origin, because the distance is measured from the real
    // camera and not from the managed camera that is current.
    rig.runner.Frame();
    const float maxDuration = GetParam().maxDuration;
    EXPECT_FLOAT_EQ(rig.manager->DurationFromSpeed(far, 10, maxDuration), GetParam().expected);
    int calls = 0;
    // An infinite limit goes through the overload without a limit argument, so the table covers
    // both overloads and checks that they agree.
    if (std::isinf(maxDuration))
        far->TransitionBySpeed(10.f, [&] { ++calls; });
    else
        far->TransitionBySpeed(10.f, maxDuration, [&] { ++calls; });
    EXPECT_FLOAT_EQ(rig.manager->CurrentTransition()->Duration(), GetParam().expected);
    EXPECT_EQ(rig.brain()->defaultBlend.style, tf::CameraBlendStyle::EaseInOut);
    // The callback is bracketed: none 0.05 s before the expected end and exactly one 0.05 s after
    // it.
    rig.runner.RunFor(GetParam().expected - 0.05f);
    EXPECT_EQ(calls, 0);
    rig.runner.RunFor(0.1f);
    EXPECT_EQ(calls, 1);
}

// Distance over speed gives 25 / 10 = 2.5 s. It stands when there is no limit or a limit of 4, and
// a limit of 1 cuts it to 1.
INSTANTIATE_TEST_SUITE_P(Table, TransitionBySpeed,
                         ::testing::Values(SpeedCase{ManagedCamera::Unlimited, 2.5f}, SpeedCase{1, 1}, SpeedCase{4, 2.5f}));

// Speed 0 would make 10 / 0 an endless transition. The result is the limit when one is given, here
// 3, and otherwise 0, which is a cut.
TEST(CameraManager, TransitionBySpeedWithNoSpeedCutsOrTakesTheLimit) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 10});
    EXPECT_FLOAT_EQ(rig.manager->DurationFromSpeed(a, 0), 0);
    EXPECT_FLOAT_EQ(rig.manager->DurationFromSpeed(a, 0, 3), 3);
}

// The registry spans scenes but lookup by name does not: Wide is counted among the managed
// cameras, yet asking for it returns null and logs an error.
TEST(CameraManager, FindsCamerasOfTheActiveSceneOnly) {
    ManagerRig rig;
    tf::Scene* other = tf::SceneManager::CreateScene("Other");
    auto* here = rig.Make("Close", {0, 0, 0});
    rig.Make("Wide", {0, 0, 0}, {.scene = other});
    tf::LogCapture log;
    EXPECT_EQ(rig.manager->GetManagedCamera("Close"), here);
    EXPECT_EQ(rig.manager->GetManagedCamera("Wide"), nullptr) << "Wide lives in another loaded scene";
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Unable to find camera Wide!"));
    EXPECT_EQ(rig.manager->ManagedCameras().size(), 2u);
}

// The object's name is the registry key. A duplicate is refused with an error and the first holder
// keeps the name.
TEST(CameraManager, RefusesASecondCameraOfTheSameNameAndForgetsDestroyedOnes) {
    ManagerRig rig;
    auto* first = rig.Make("Twin", {0, 0, 0});
    tf::LogCapture log;
    rig.Make("Twin", {1, 0, 0});
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "Twin"), 1);
    EXPECT_EQ(rig.manager->GetManagedCamera("Twin"), first);
    // The entry goes within this call, with no frame needed. The empty registry also shows that
    // the refused twin does not move into the freed name.
    tf::DestroyImmediate(first->gameObject());
    EXPECT_TRUE(rig.manager->ManagedCameras().empty());
}

// The name becomes the test's suffix, the duration is the requested new length in seconds, and
// applies says whether the type lets that length through.
struct RetimeCase {
    const char* name;
    TransitionAsset::UpdateDurationTypes type;
    float duration;
    bool applies;
};

class RetimeBlend : public ::testing::TestWithParam<RetimeCase> {};

// A 1 s blend, half done (0.5 s left).
TEST_P(RetimeBlend, KeepsTheProgressFractionWhenItApplies) {
    const RetimeCase& p = GetParam();
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {10, 0, 0});
    a->Transition();
    rig.runner.Frame();
    int calls = 0;
    // Linear style makes the position follow the time fraction directly, so half the time means x
    // = 5.
    b->Transition(1.f, tf::CameraBlendStyle::Linear, [&] { ++calls; });
    rig.runner.RunFrames(31);  // the switch, then 30 frames blended
    rig.manager->UpdateCurrentTransitionDuration(p.duration, p.type);
    tf::CameraBlend* blend = rig.brain()->activeBlend();
    ASSERT_NE(blend, nullptr);
    EXPECT_NEAR(blend->duration, p.applies ? p.duration : 1, 1e-5f);
    // The elapsed time is scaled along with the duration. Going from 1 s to 2 s turns 0.5 s
    // blended into 1 s, and going to 0.25 s turns it into 0.125 s; a refused request leaves 0.5 of
    // 1.
    EXPECT_NEAR(blend->timeBlended, p.applies ? p.duration / 2 : 0.5f, 1e-4f);
    EXPECT_NEAR(rig.position().x, 5, 1e-3f) << "re-timing never moves the view";
    // That makes 61 frames since the request, just past the original 1 s. In the 3 s case the
    // blend is still running when the callback comes.
    rig.runner.RunFrames(30);
    EXPECT_EQ(calls, 1) << "the callback keeps its first timing";
}

// 2 s is longer and 0.25 s shorter than both the blend's full 1 s and the 0.5 s it has left, so
// each of Longer and Shorter gets one clear acceptance and one clear refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, RetimeBlend,
    ::testing::Values(RetimeCase{"LongerApplies", TransitionAsset::UpdateDurationTypes::Longer, 2, true},
                      RetimeCase{"LongerRefused", TransitionAsset::UpdateDurationTypes::Longer, 0.25f, false},
                      RetimeCase{"ShorterApplies", TransitionAsset::UpdateDurationTypes::Shorter, 0.25f, true},
                      RetimeCase{"ShorterRefused", TransitionAsset::UpdateDurationTypes::Shorter, 2, false},
                      RetimeCase{"BothAlways", TransitionAsset::UpdateDurationTypes::Both, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first transition is a cut, so the brain has no active blend to re-time. The call must
// tolerate that and must not create one.
TEST(CameraManager, RetimingWithNoBlendDoesNothing) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    a->Transition();
    rig.runner.Frame();
    rig.manager->UpdateCurrentTransitionDuration(2);
    EXPECT_EQ(rig.brain()->activeBlend(), nullptr);
}

// The transitions are played directly here, without the manager, so Kill is tested apart from the
// manager's own replacing of transitions.
TEST(Transition, KillCallsBackOnlyWhenAskedAndNotAfterTheEnd) {
    ManagerRig rig;
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {10, 0, 0});
    int calls = 0;
    auto t = TransitionAsset::Create(1);
    t->Play(a, b, [&] { ++calls; });
    rig.runner.RunFrames(10);
    t->Kill(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t->IsKilled());
    rig.runner.RunFrames(60);
    EXPECT_EQ(calls, 1) << "a killed transition's wait never ends";

    // 0.1 s is 6 frames, so this one ends by itself within the 10 frames below. Kill then neither
    // repeats the callback nor marks it as killed.
    auto ended = TransitionAsset::Create(0.1f);
    ended->Play(b, a, [&] { ++calls; });
    rig.runner.RunFrames(10);
    EXPECT_EQ(calls, 2);
    ended->Kill(true);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ended->IsKilled());
}

TEST(ManagedCamera, SubclassesKeepATypedViewOfTheirKindOnly) {
    ManagerRig rig;
    auto* plain = rig.Make<ManagedVirtualCamera>("Plain", {0, 0, 0});
    EXPECT_EQ(plain->virtualCamera(), plain->VirtualCamera());
    EXPECT_EQ(plain->body(), &plain->VirtualCamera()->body());

    tf::GameObject* g = tf::GameObject::Create("Orbit");
    // The object stays inactive while components are added, so the managed cameras wake with the
    // FreeLookCamera already beside them.
    g->SetActive(false);
    auto* orbit = g->AddComponent<tf::FreeLookCamera>();
    auto* managedOrbit = g->AddComponent<ManagedFreeLookCamera>();
    auto* wrongKind = g->AddComponent<ManagedVirtualCamera>();
    tf::LogCapture log;  // two managed cameras on one object share a key: the second is not registered
    g->SetActive(true);
    EXPECT_EQ(managedOrbit->freeLookCamera(), orbit);
    // The typed accessor gives null when the camera on the object is of another kind, so callers
    // must check it before use.
    EXPECT_EQ(wrongKind->virtualCamera(), nullptr);
}

}  // namespace
}  // namespace CameraTests
