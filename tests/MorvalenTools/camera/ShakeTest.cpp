// Camera shakes: envelopes on game time, the composed view, and shakes ending exactly on zero.
#include "tests/MorvalenTools/camera/ManagerRig.h"

#include "engine/core/Accessibility.h"
#include "engine/core/Time.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace CameraTests {
namespace {

using tf::Vector3;
using Smooth = Shake::SmoothTypes;
using Noise = Shake::NoiseTypes;

// Plays shakes through CameraManager and checks both the shake's own amplitude and matrix and the
// view that the camera ends up with. Each frame the running shakes are composed in front of the
// camera's normal view as an override, while its transform stays put; once the list is empty the
// override is gone. That list is static, so tests clear it before their rig is destroyed. The
// easing curves are quarter sine waves, so expected values are built from this constant.
constexpr float kHalfPi = tf::Mathf::PI / 2;

struct ShakeTest : ::testing::Test {
    ManagerRig rig;
    tf::Camera* camera() { return rig.cameraObject->GetComponent<tf::Camera>(); }
    // The view without shakes.
    tf::Matrix4x4 NormalView() {
        // The camera's local space looks along +z and a view matrix along -z, so z is negated
        // after the world-to-local step.
        return glm::scale(tf::Matrix4x4(1), Vector3(1, 1, -1)) * rig.cameraObject->transform()->worldToLocalMatrix();
    }
    // TearDown runs before the fixture's members are destroyed, so no shake is left in the static
    // list when the rig goes.
    void TearDown() override { CameraManager::Shakes.clear(); }
};

// The combat special attack: grows to 0.5 over 1 s and stays; stopped, it fades to exactly 0 in 1 s.
TEST_F(ShakeTest, LoopingShakeGrowsHoldsAndFadesOutToNothingWhenStopped) {
    // No duration is given, so it stays 0 and the shake loops. ShakePlay plays a copy, on which it
    // sets the ease-in and the 1 s rise.
    auto source = Shake::Create(Smooth::EaseInOut, Noise::Perlin, {0.5f, 0.5f, 0.5f}, Vector3(0), 5);
    auto shake = CameraManager::ShakePlay(source);
    EXPECT_EQ(shake->smooth, Smooth::EaseIn) << "a looping ease-in-out never decays";
    EXPECT_FLOAT_EQ(shake->duration, 1);
    EXPECT_EQ(source->smooth, Smooth::EaseInOut) << "the asset is never changed";
    EXPECT_FLOAT_EQ(source->duration, 0);
    rig.runner.RunFor(0.5f);
    // Half way up the rise this is 0.5 x sin(pi/4), about 0.354.
    EXPECT_NEAR(shake->CurrentMoveAmplitude().x, 0.5f * std::sin(0.5f * kHalfPi), 1e-3f);
    // 3 s in all, three times the rise: the progress is held at 1, so the amplitude is exactly the
    // extent.
    rig.runner.RunFor(2.5f);
    EXPECT_EQ(shake->CurrentMoveAmplitude(), Vector3(0.5f));
    EXPECT_FALSE(shake->IsDone());
    EXPECT_TRUE(camera()->hasWorldToCameraOverride());

    // Stopping a looping shake turns it into a timed one that fades out over 1 s. Half way
    // through, 0.5 x (1 - 0.707), about 0.146, is left.
    shake->Stop();
    EXPECT_FALSE(shake->loop);
    EXPECT_EQ(shake->smooth, Smooth::EaseOut);
    rig.runner.RunFor(0.5f);
    EXPECT_NEAR(shake->CurrentMoveAmplitude().x, 0.5f * (1 - std::sin(0.5f * kHalfPi)), 1e-3f);
    // About 30 frames of the fade remain, and the cap of 40 leaves a few to spare for the removal.
    rig.runner.RunUntil([&] { return CameraManager::Shakes.empty(); }, 40);
    EXPECT_TRUE(CameraManager::Shakes.empty());
    EXPECT_EQ(shake->CurrentMoveAmplitude(), Vector3(0)) << "exactly zero at the end";
    EXPECT_EQ(shake->ComputeMatrix(), tf::Matrix4x4(1));
    EXPECT_FALSE(camera()->hasWorldToCameraOverride()) << "the view is the camera's own again";
}

struct EnvelopeCase {
    Smooth smooth;
    float at;      // seconds into a 3 s timed shake
    float factor;  // of the extent
};

class ShakeEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

// p = sin(t / 3 x pi/2): 0.5 at 1 s, sqrt(3)/2 at 2 s, 1 at 3 s.
TEST_P(ShakeEnvelope, ScalesTheExtentByTheEasedProgress) {
    ManagerRig rig;
    auto shake = CameraManager::ShakePlay(GetParam().smooth, Noise::Sin, {2, 0, 0}, {0, 10, 0}, 1, 3);
    // Adding 0.5 rounds to the nearest frame, so a product that falls just short of a whole number
    // does not lose one: 0.5 s gives 30 frames.
    rig.runner.RunFrames(static_cast<int>(GetParam().at * 60 + 0.5f));
    EXPECT_NEAR(shake->CurrentMoveAmplitude().x, 2 * GetParam().factor, 1e-3f);
    // The tolerance is five times that of the move because the extent is five times as large, 10
    // against 2.
    EXPECT_NEAR(shake->CurrentRotateAmplitude().y, 10 * GetParam().factor, 5e-3f);
    CameraManager::Shakes.clear();
}

const float kRoot3Over2 = std::sqrt(3.f) / 2;
// Ease-in-out follows the ease-in curve at 0.5 s, sin(pi/12) or about 0.259, and the ease-out
// curve at 2 s, 1 - 0.866 = 0.134. The two curves cross at 1 s, where both are 0.5.
INSTANTIATE_TEST_SUITE_P(Table, ShakeEnvelope,
                         ::testing::Values(EnvelopeCase{Smooth::Constant, 2, 1}, EnvelopeCase{Smooth::EaseIn, 1, 0.5f},
                                           EnvelopeCase{Smooth::EaseIn, 2, kRoot3Over2}, EnvelopeCase{Smooth::EaseOut, 1, 0.5f},
                                           EnvelopeCase{Smooth::EaseOut, 2, 1 - kRoot3Over2},
                                           EnvelopeCase{Smooth::EaseInOut, 0.5f, std::sin(kHalfPi / 6)},
                                           EnvelopeCase{Smooth::EaseInOut, 2, 1 - kRoot3Over2},
                                           EnvelopeCase{Smooth::EaseOut, 3, 0}, EnvelopeCase{Smooth::EaseInOut, 3, 0}));

TEST_F(ShakeTest, ShortTimedShakeCannotBeStoppedEarly) {
    auto shake = CameraManager::ShakePlay(Smooth::EaseOut, Noise::Sin, {1, 0, 0}, Vector3(0), 10, 0.8f);
    rig.runner.RunFor(0.2f);
    // Even an immediate stop leaves this 0.8 s shake alone, and its duration does not change.
    shake->Stop(true);
    EXPECT_FLOAT_EQ(shake->duration, 0.8f);
    rig.runner.Frame();
    EXPECT_EQ(CameraManager::Shakes.size(), 1u);
    // The shake is now about 0.77 s old, just short of its 0.8 s; the next 0.1 s takes it past the
    // end.
    rig.runner.RunFor(0.55f);
    EXPECT_FALSE(shake->IsDone());
    rig.runner.RunFor(0.1f);
    EXPECT_TRUE(shake->IsDone());
    EXPECT_TRUE(CameraManager::Shakes.empty());
}

TEST_F(ShakeTest, StopAllImmediateRemovesEveryShakeOnTheNextFrame) {
    CameraManager::ShakePlay(Smooth::Constant, Noise::Perlin, {1, 1, 1}, {2, 2, 2}, 3);
    CameraManager::ShakePlay(Smooth::EaseIn, Noise::Sin, {0, 1, 0}, Vector3(0), 8);
    // Two looping shakes and a timed one are running. The timed one has 4.5 s left when the stop
    // comes, so unlike the 0.8 s shake above it can be cut short.
    CameraManager::ShakePlay(Smooth::EaseOut, Noise::Sin, {0, 1, 0}, Vector3(0), 8, 5);
    rig.runner.RunFor(0.5f);
    ASSERT_EQ(CameraManager::Shakes.size(), 3u);
    CameraManager::ShakeStopAll(true);
    // Stopping only marks the shakes; the frame's update takes them off the list and gives the
    // view back.
    rig.runner.Frame();
    EXPECT_TRUE(CameraManager::Shakes.empty());
    EXPECT_FALSE(camera()->hasWorldToCameraOverride());
}

// Sine noise makes the formula checkable: offset_k = a_k sin((T + seed_k) x speed).
TEST_F(ShakeTest, SineShakeMovesTheViewInCameraSpaceAndNotTheCamera) {
    rig.cameraObject->transform()->SetPosition({1, 2, 3});
    auto shake = CameraManager::ShakePlay(Smooth::Constant, Noise::Sin, {0.3f, 0.2f, 0.1f}, Vector3(0), 7);
    rig.runner.RunFrames(10);
    // Read after the last frame, so it is the same time that the frame used for the view.
    const double T = tf::Time::timeAsDouble();
    Vector3 expected;
    for (int k = 0; k < 3; ++k)
        expected[k] = shake->moveExtent[k] * std::sin(static_cast<float>((T + shake->seed()[k]) * 7));
    tf::Matrix4x4 view = camera()->worldToCameraMatrix();
    // The offset stands to the left of the view, so it applies after the change to camera space
    // and moves along the camera's axes, not the world's.
    tf::Matrix4x4 wanted = glm::translate(tf::Matrix4x4(1), expected) * NormalView();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(view[c][r], wanted[c][r], 1e-4f);
    EXPECT_EQ(rig.cameraObject->transform()->position(), Vector3(1, 2, 3));
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(shake->seed()[k], 0);
        EXPECT_LE(shake->seed()[k], Shake::SeedRange);
    }
}

TEST_F(ShakeTest, PerlinOffsetsStayWithinTheExtent) {
    auto shake = CameraManager::ShakePlay(Smooth::Constant, Noise::Perlin, {0.5f, 0.5f, 0.5f}, {3, 3, 3}, 5);
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        rig.runner.Frame();
        // Column 3 of the matrix holds the translation.
        Vector3 offset(shake->ComputeMatrix()[3]);
        for (int k = 0; k < 3; ++k) largest = std::max(largest, std::fabs(offset[k]));
    }
    EXPECT_GT(largest, 0.05f) << "it does shake";
    // Perlin noise can go slightly beyond 1, so 1% is allowed on top of the extent: 0.505.
    EXPECT_LE(largest, 0.5f * 1.01f);
}

TEST_F(ShakeTest, TwoShakesComposeAndRemovingOneLeavesTheOther) {
    auto older = CameraManager::ShakePlay(Smooth::Constant, Noise::Sin, {0.2f, 0, 0}, {0, 0, 4}, 3);
    auto newer = CameraManager::ShakePlay(Smooth::Constant, Noise::Sin, {0, 0.3f, 0}, {2, 0, 0}, 9);
    rig.runner.RunFrames(5);
    // The older shake is applied to the view first and the newer one on top. Rotations and
    // translations do not commute, so the other order would give another view.
    tf::Matrix4x4 both = newer->ComputeMatrix() * older->ComputeMatrix() * NormalView();
    tf::Matrix4x4 view = camera()->worldToCameraMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(view[c][r], both[c][r], 1e-5f);

    // A looping shake, unlike the short timed one, obeys an immediate stop and is gone after the
    // next frame.
    newer->Stop(true);
    rig.runner.Frame();
    ASSERT_EQ(CameraManager::Shakes.size(), 1u);
    tf::Matrix4x4 alone = older->ComputeMatrix() * NormalView();
    view = camera()->worldToCameraMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(view[c][r], alone[c][r], 1e-5f);
}

TEST_F(ShakeTest, StillShakeCountsAsRunningAndLeavesTheView) {
    auto still = CameraManager::ShakePlay(Smooth::Constant, Noise::Perlin, Vector3(0), Vector3(0), 5);
    // With no extent there is nothing to see, but the shake loops and keeps its place in the list
    // until it is stopped.
    rig.runner.RunFrames(3);
    EXPECT_EQ(CameraManager::Shakes.size(), 1u);
    EXPECT_EQ(still->ComputeMatrix(), tf::Matrix4x4(1));
    EXPECT_EQ(camera()->worldToCameraMatrix(), NormalView());
}

TEST_F(ShakeTest, RunsOnGameTime) {
    auto shake = CameraManager::ShakePlay(Smooth::EaseOut, Noise::Sin, {1, 0, 0}, Vector3(0), 4, 2);
    tf::Time::SetTimeScale(0);
    // 300 frames are 5 s of real time, more than the shake's 2 s, and its progress has still not
    // moved.
    rig.runner.RunFrames(300);
    EXPECT_FLOAT_EQ(shake->Progress(), 0);
    tf::Time::SetTimeScale(1);
    rig.runner.RunFor(2.05f);
    EXPECT_TRUE(CameraManager::Shakes.empty());
    shake->Stop();  // already ended: no effect
    EXPECT_TRUE(shake->IsDone());
}

// Reduced motion: the shake runs its course, but the view never moves.
TEST_F(ShakeTest, ReducedMotionLeavesTheViewStill) {
    tf::Accessibility::Set(true, false, false);
    auto shake = CameraManager::ShakePlay(Smooth::Constant, Noise::Sin, {1, 1, 0}, {3, 3, 0}, 10, 0.5f);
    rig.runner.RunFor(0.2f);
    EXPECT_FALSE(camera()->hasWorldToCameraOverride());
    rig.runner.RunFor(0.4f);
    EXPECT_TRUE(shake->IsDone());
    // The setting is global, so it is reset here. The same shake is then played again, which shows
    // that the setting alone had kept the view still.
    tf::Accessibility::Set(false, false, false);
    CameraManager::ShakePlay(Smooth::Constant, Noise::Sin, {1, 1, 0}, {3, 3, 0}, 10, 0.5f);
    rig.runner.RunFor(0.2f);
    EXPECT_TRUE(camera()->hasWorldToCameraOverride()) << "the default look shakes";
}

}  // namespace
}  // namespace CameraTests
