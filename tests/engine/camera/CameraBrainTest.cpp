// The brain on the real camera: which virtual camera it shows, and how it blends between them.
#include "tests/engine/camera/CameraRig.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tf {
namespace {

using test::CameraRig;

// Checks which virtual camera the brain picks and how the real camera travels when the pick
// changes. The tests place virtual cameras with CameraRig, change priority, state or position,
// step the engine and read back the real camera's position and field of view. Frame counts matter:
// the frame in which the brain switches shows a blend at zero progress, so a 1 s blend is halfway
// 30 frames after that one. Two table-driven suites cover priorities and blend styles; single
// tests cover interruption, destruction and timing.
struct PriorityCase {
    const char* name;
    struct Cam {
        int priority;
        bool enabled = true;
        bool objectActive = true;
    };
    std::vector<Cam> cameras;  // created in this order, so a later one went live later
    int expected;              // index of the camera shown, -1: none
};

// Empty, since the fixture only carries the table row to the test.
class BrainPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(BrainPriority, ShowsTheHighestLiveCamera) {
    const PriorityCase& p = GetParam();
    CameraRig rig;
    // A place no virtual camera uses, so a real camera that was moved by mistake is noticed.
    rig.cameraObject->transform()->SetPosition({0, 100, 0});
    // A cut shows the chosen camera at once, so its position can be checked without waiting for a
    // blend.
    rig.brain->defaultBlend.style = CameraBlendStyle::Cut;
    std::vector<VirtualCamera*> cams;
    for (std::size_t i = 0; i < p.cameras.size(); ++i) {
        // Camera i stands at x = i + 1, so the position alone tells which one is shown.
        auto* c = rig.Make("Cam" + std::to_string(i), {float(i + 1), 0, 0}, p.cameras[i].priority);
        // Both switches are set before the next frame, so the brain never runs while a camera
        // meant to be off is live.
        c->SetEnabled(p.cameras[i].enabled);
        c->gameObject()->SetActive(p.cameras[i].objectActive);
        cams.push_back(c);
        rig.runner.Frame();  // one camera a frame, so the order of going live is the order of creation
    }
    rig.runner.Frame();
    if (p.expected < 0) {
        EXPECT_EQ(rig.brain->activeVirtualCamera(), nullptr);
        EXPECT_EQ(rig.position(), Vector3(0, 100, 0)) << "with no live camera the real camera stays put";
    } else {
        EXPECT_EQ(rig.brain->activeVirtualCamera(), cams[p.expected]);
        EXPECT_EQ(rig.position(), Vector3(float(p.expected + 1), 0, 0));
    }
}

// In the tie, the second 5 wins because it went live a frame later than the first; the 2 went live
// last of all but has the lower priority. Each row's name becomes part of its test's name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, BrainPriority,
    ::testing::Values(
        PriorityCase{"Highest", {{1}, {5}, {3}}, 1},
        PriorityCase{"NegativePriorities", {{-1}, {-5}}, 0},
        PriorityCase{"TieGoesToTheLastLive", {{5}, {5}, {2}}, 1},
        PriorityCase{"DisabledIgnored", {{1}, {9, false}}, 0},
        PriorityCase{"InactiveObjectIgnored", {{1}, {9, true, false}}, 0},
        PriorityCase{"NoneLive", {{9, false}, {9, true, false}}, -1},
        PriorityCase{"NoCameras", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraBrain, TieIsWonAgainByACameraThatGoesLiveAgain) {
    CameraRig rig;
    auto* a = rig.Make("A", {1, 0, 0}, 5);
    auto* b = rig.Make("B", {2, 0, 0}, 5);
    rig.brain->defaultBlend.style = CameraBlendStyle::Cut;
    rig.runner.Frame();
    EXPECT_EQ(rig.brain->activeVirtualCamera(), b);
    // Going off and on makes A the latest to go live, though B was created later.
    a->SetEnabled(false);
    a->SetEnabled(true);
    rig.runner.Frame();
    EXPECT_EQ(rig.brain->activeVirtualCamera(), a);
    EXPECT_EQ(rig.position(), Vector3(1, 0, 0));
}

struct StyleCase {
    CameraBlendStyle style;
    float half;  // weight half-way
};

class BlendStyles : public ::testing::TestWithParam<StyleCase> {};

// Two fixed cameras 10 units apart, a 1 s blend: the real camera sits at 10 x weight.
TEST_P(BlendStyles, SampledAtStartMiddleAndEnd) {
    const StyleCase& s = GetParam();
    CameraBlendDefinition def{s.style, 1};
    // The custom curve passes through 0.8 at the middle, a value no other row has, so a fallback
    // to another style would show.
    if (s.style == CameraBlendStyle::Custom) def.customCurve = AnimationCurve{{0, 0}, {0.5f, 0.8f}, {1, 1}};
    EXPECT_FLOAT_EQ(def.Weight(0), s.style == CameraBlendStyle::Cut ? 1 : 0);
    EXPECT_NEAR(def.Weight(0.5f), s.half, 1e-5f);
    EXPECT_FLOAT_EQ(def.Weight(1), 1);

    CameraRig rig;
    rig.brain->defaultBlend = def;
    auto* from = rig.Make("From", {0, 0, 0}, 5, 40);
    rig.runner.Frame();
    // Starts with the lower priority, so the view stays on `from` until SetPriority below triggers
    // the switch.
    auto* to = rig.Make("To", {10, 0, 0}, 1, 80);
    rig.runner.Frame();
    EXPECT_EQ(rig.brain->activeVirtualCamera(), from);
    to->SetPriority(9);
    rig.runner.Frame();  // the switch: the blend starts where the view is
    const float start = s.style == CameraBlendStyle::Cut ? 10 : 0;
    EXPECT_NEAR(rig.position().x, start, 1e-4f);
    // Half a second, half the blend: EaseIn's 0.375 puts the camera at x = 3.75 with a field of
    // view of 40 + 40 * 0.375 = 55.
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rig.position().x, s.style == CameraBlendStyle::Cut ? 10 : 10 * s.half, 1e-3f);
    EXPECT_NEAR(rig.fov(), s.style == CameraBlendStyle::Cut ? 80 : 40 + 40 * s.half, 1e-3f);
    rig.runner.RunFrames(30);
    EXPECT_FLOAT_EQ(rig.position().x, 10);
    EXPECT_FLOAT_EQ(rig.fov(), 80);
    EXPECT_FALSE(rig.brain->IsBlending());
}

// The in and out styles mirror each other, so each pair adds up to 1: 0.375 and 0.625, 0.125 and
// 0.875.
INSTANTIATE_TEST_SUITE_P(Table, BlendStyles,
                         ::testing::Values(StyleCase{CameraBlendStyle::Cut, 1}, StyleCase{CameraBlendStyle::EaseInOut, 0.5f},
                                           StyleCase{CameraBlendStyle::EaseIn, 0.375f}, StyleCase{CameraBlendStyle::EaseOut, 0.625f},
                                           StyleCase{CameraBlendStyle::HardIn, 0.125f}, StyleCase{CameraBlendStyle::HardOut, 0.875f},
                                           StyleCase{CameraBlendStyle::Linear, 0.5f}, StyleCase{CameraBlendStyle::Custom, 0.8f}));

TEST(CameraBrain, FirstCameraIsCutTo) {
    CameraRig rig;
    // A 2 s blend is set, yet the first camera must appear at once, as there is no earlier one to
    // blend from.
    rig.brain->defaultBlend = {CameraBlendStyle::Linear, 2};
    rig.Make("Only", {3, 4, 5});
    rig.runner.Frame();
    EXPECT_EQ(rig.position(), Vector3(3, 4, 5));
    EXPECT_FALSE(rig.brain->IsBlending());
}

// Each frame the view moves by at most what one frame of the fastest blend allows: no jump when a blend
// is interrupted, and the second blend ends on the new camera.
TEST(CameraBrain, InterruptedBlendCarriesOnFromTheCurrentView) {
    CameraRig rig;
    rig.brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1};
    auto* a = rig.Make("A", {0, 0, 0}, 5);
    rig.runner.Frame();
    auto* b = rig.Make("B", {10, 0, 0}, 1);
    auto* c = rig.Make("C", {0, 10, 0}, 1);
    rig.runner.Frame();
    b->SetPriority(9);
    std::vector<Vector3> path;
    // The first of these frames is the switch, so 29/60 of the blend has run and x is a little
    // below 5.
    for (int i = 0; i < 30; ++i) {
        rig.runner.Frame();
        path.push_back(rig.position());
    }
    ASSERT_TRUE(rig.brain->IsBlending());
    Vector3 midway = rig.position();
    EXPECT_GT(midway.x, 3);
    c->SetPriority(20);
    // This position is not added to `path`; it equals the last entry, so the chain of steps has no
    // hole.
    rig.runner.Frame();
    EXPECT_EQ(rig.position(), midway) << "the new blend starts from the interrupted view";
    // Ten frames more than the 60 the second blend needs.
    for (int i = 0; i < 70; ++i) {
        rig.runner.Frame();
        path.push_back(rig.position());
    }
    // EaseInOut's steepest slope is 1.5: 1.5 x distance / 60 per frame.
    const float maxStep = 1.5f * 11.2f / 60 + 1e-3f;
    // 11.2 just covers the longer blend: from (5, 0) to (0, 10) is 11.18 units. That allows about
    // 0.28 units a frame, so a jump to either camera would fail.
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_LE(glm::length(path[i] - path[i - 1]), maxStep) << "frame " << i;
    EXPECT_EQ(rig.position(), Vector3(0, 10, 0));
    EXPECT_EQ(rig.brain->activeVirtualCamera(), c);
    (void)a;
}

TEST(CameraBrain, BlendFromALiveCameraFollowsItWhileItMoves) {
    CameraRig rig;
    rig.brain->defaultBlend = {CameraBlendStyle::Linear, 1};
    auto* a = rig.Make("A", {0, 0, 0}, 5);
    rig.runner.Frame();
    auto* b = rig.Make("B", {10, 0, 0}, 9);
    rig.runner.Frame();  // switch
    // Moved after the blend began: at the halfway point half of its 4 units must show, so y is 2.
    // A start view frozen at the switch would leave y at 0.
    a->transform()->SetPosition({0, 4, 0});
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rig.position().x, 5, 1e-3f);
    EXPECT_NEAR(rig.position().y, 2, 1e-3f) << "the outgoing camera's own movement shows in the blend";
    (void)b;
}

TEST(CameraBrain, DestroyedCameraHandsOverToTheNextOne) {
    CameraRig rig;
    rig.brain->defaultBlend.style = CameraBlendStyle::Cut;
    rig.Make("Low", {1, 0, 0}, 1);
    auto* high = rig.Make("High", {2, 0, 0}, 9);
    rig.runner.Frame();
    ASSERT_EQ(rig.position(), Vector3(2, 0, 0));
    Destroy(high->gameObject());
    // Two frames leave time for the object to go and for the brain to choose again.
    rig.runner.RunFrames(2);
    EXPECT_EQ(rig.position(), Vector3(1, 0, 0));
}

TEST(CameraBrain, BlendRunsOnRealTimeUnlessTold) {
    CameraRig rig;
    rig.brain->defaultBlend = {CameraBlendStyle::Linear, 1};
    rig.Make("A", {0, 0, 0}, 5);
    rig.runner.Frame();
    rig.Make("B", {10, 0, 0}, 9);
    Time::SetTimeScale(0.5f);
    rig.runner.Frame();
    // 30 frames are 0.5 s of real time, so x is 5; on time scaled by 0.5 it would be only 2.5.
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rig.position().x, 5, 1e-3f);
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST(CameraBrain, RetimedBlendKeepsItsProgress) {
    CameraRig rig;
    rig.brain->defaultBlend = {CameraBlendStyle::Linear, 1};
    rig.Make("A", {0, 0, 0}, 5);
    rig.runner.Frame();
    rig.Make("B", {10, 0, 0}, 9);
    // The switch frame and 30 more: the blend stands at 0.5 s of 1 s.
    rig.runner.RunFrames(31);
    CameraBlend* blend = rig.brain->activeBlend();
    ASSERT_NE(blend, nullptr);
    // Scales the elapsed time to the new length: 0.5 / 1 * 2 = 1 s of 2 s, still half. This has to
    // come before `duration` is overwritten, as it divides by the old value.
    blend->timeBlended = blend->timeBlended / blend->duration * 2;
    blend->duration = 2;
    rig.runner.RunFrames(30);
    // Another 0.5 s makes 1.5 s of 2 s, so x is 7.5; without the rescaling it would be 1 s of 2 s,
    // or 5.
    EXPECT_NEAR(rig.position().x, 10 * 1.5f / 2, 1e-2f);
}

}  // namespace
}  // namespace tf
