// Joints built from code, as the ragdolls will build them: bodies stay held together within limits.
#include "tests/engine/physics/PhysicsTestKit.h"

#include "engine/core/Log.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SixDofJoint.h"

#include <algorithm>
#include <cmath>

namespace tf::test {
namespace {

// Bodies built in code are joined, stepped at 0.02 s a frame, and judged by their transforms and
// by what the joint reports. The hinge and cone tests hang a free bar on a fixed block, then read
// how far the joined points have parted and how steeply the bar hangs. A second fixture lays
// jointed boxes on the ground and follows which of them sleep. Each joint gets its settings before
// the next step, so no step runs on a half-made one.
class PhysicsJointTest : public PhysicsTest {
protected:
    // A fixed block at (0, 5, 0) and a free bar whose left end touches the block's right face.
    Rigidbody* anchorBody = nullptr;
    Rigidbody* bar = nullptr;
    void SetUp() override {
        anchorBody = Body(Box("anchor", {0, 5, 0}), true);
        bar = Body(Box("bar", {1.5f, 5, 0}, {2, 0.2f, 0.2f}));
    }
    template <class J>
    J* Join() {
        // The joint sits on the bar, so anchor and axis are in the bar's own space. An axis along
        // z lets gravity swing the bar in the xy plane.
        auto* j = bar->gameObject()->AddComponent<J>();
        j->SetConnectedBody(anchorBody);
        j->SetAnchor({-1, 0, 0});  // the bar's left end, at (0.5, 5, 0)
        j->SetAxis({0, 0, 1});
        return j;
    }
    float Gap() const {  // how far the joined points have drifted apart
        return glm::length(bar->transform()->TransformPoint({-1, 0, 0}) - Vector3(0.5f, 5, 0));
    }
    // The bar's tilt below the horizontal, in degrees.
    float Droop() const {
        Vector3 along = bar->transform()->TransformDirection(Vec3::right);
        // Turned 30 degrees down, the bar's x axis is (0.866, -0.5, 0) and asin(0.5) gives 30.
        // Past the vertical the reading shrinks again: a turn of 120 reads as 60. The clamp stops
        // rounding from handing asin a value above 1, which would give NaN.
        return std::asin(std::clamp(-along.y, -1.f, 1.f)) * Mathf::Rad2Deg;
    }
};

TEST_F(PhysicsJointTest, AHingeHoldsTwoBodiesTogetherWhileOneSwings) {
    auto* hinge = Join<HingeJoint>();
    Steps(1);
    EXPECT_TRUE(hinge->isConnected());
    float lowest = 0;
    // Two seconds, measured after each step, because the bar swings through the bottom and up
    // again: its final tilt would not show how low it got.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        EXPECT_LT(Gap(), 0.02f) << "step " << i;
        lowest = std::max(lowest, Droop());
    }
    EXPECT_GT(lowest, 80.f) << "the bar swung down about the hinge";
    Vector3 along = bar->transform()->TransformDirection(Vec3::right);
    // atan2 keeps counting past 90 degrees, where Droop folds back. Signs are dropped, so it
    // doesn't matter which way the hinge counts as positive.
    EXPECT_NEAR(std::fabs(hinge->angle()), std::fabs(std::atan2(-along.y, along.x)) * Mathf::Rad2Deg, 0.5f)
        << "the hinge reads the angle it turned";
    Vector3 axis = bar->transform()->TransformDirection(Vec3::forward);
    EXPECT_NEAR(std::fabs(axis.z), 1.f, 1e-3f) << "it turned about the hinge axis only";
    EXPECT_EQ(anchorBody->transform()->position(), Vector3(0, 5, 0));
}

TEST_F(PhysicsJointTest, LimitsStopTheSwing) {
    auto* hinge = Join<HingeJoint>();
    hinge->SetUseLimits(true);
    hinge->SetLimits(-30, 30);
    Steps(100);
    EXPECT_LT(Gap(), 0.02f);
    EXPECT_NEAR(Droop(), 30.f, 2.f) << "hanging on its limit";

    auto* cone = bar->gameObject()->AddComponent<ConeTwistJoint>();
    // No step runs between adding the cone and removing the hinge, so the cone takes over a bar
    // hanging at about 30 degrees. Left in place, the hinge would still stop it there.
    DestroyImmediate(hinge);
    cone->SetConnectedBody(anchorBody);
    cone->SetAnchor({-1, 0, 0});
    cone->SetAxis({1, 0, 0});
    cone->SetLimits(20, 20, 10);
    Steps(100);
    EXPECT_LT(Gap(), 0.03f);
    EXPECT_LT(Droop(), 30.f + 20.f + 2.f) << "at most its swing limit away from the pose it joined in";
    // The cone's 20 degrees count from the joined pose, so the bar ends near 30 + 20 = 50. Counted
    // from the horizontal, they would stop it at 20.
    EXPECT_GT(Droop(), 30.f + 15.f);
}

TEST_F(PhysicsJointTest, ALockedSixDofJointHoldsABodyInTheWorld) {
    auto* fixed = bar->gameObject()->AddComponent<SixDofJoint>();  // no connected body: the world
    Steps(50);
    EXPECT_TRUE(fixed->isConnected());
    EXPECT_NEAR(bar->transform()->position().y, 5.f, 0.01f);
    EXPECT_LT(std::fabs(Droop()), 1.f);

    // Freeing the rotation about z lets it swing about its anchor (its centre here).
    fixed->SetAngularLimits({0, 0, 1}, {0, 0, -1});
    // Equal limits of 0 keep x and y locked; a lower limit above the upper one, 1 and -1, frees z.
    // Gravity has no lever about the centre, so turning takes a kick.
    bar->AddTorque({0, 0, 5}, ForceMode::Impulse);
    Steps(20);
    EXPECT_NEAR(bar->transform()->position().y, 5.f, 0.02f);
    EXPECT_GT(std::fabs(Droop()), 10.f);
}

TEST_F(PhysicsJointTest, AJointLetsGoWhileABodyIsOutOfTheWorld) {
    auto* hinge = Join<HingeJoint>();
    Steps(1);
    ASSERT_TRUE(hinge->isConnected());
    anchorBody->gameObject()->SetActive(false);
    EXPECT_FALSE(hinge->isConnected());
    Steps(25);
    EXPECT_LT(bar->transform()->position().y, 4.5f) << "the bar falls free";
    anchorBody->gameObject()->SetActive(true);
    Steps(1);
    // The hinge keeps its connected body while that is away, so it joins again without another
    // SetConnectedBody.
    EXPECT_TRUE(hinge->isConnected());

    LogCapture logs;
    auto* lone = Box("lone", {0, 0, 9})->gameObject()->AddComponent<HingeJoint>();
    Steps(2);
    EXPECT_FALSE(lone->isConnected());
    EXPECT_EQ(logs.Count(LogLevel::Error, "[Physics] HingeJoint on \"lone\" needs a Rigidbody"), 1);
}

// Rigs lying on the ground between fights: jointed bodies at rest fall asleep together, and what
// pushes one of them (an impulse, a drive turned) wakes its whole rig, not the others.
class PhysicsSleepTest : public PhysicsTest {
protected:
    void SetUp() override { Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
    // A chain of `parts` boxes along x at depth z, each joined to the one before by a cone twist.
    std::vector<Rigidbody*> Chain(float z, int parts = 12) {
        std::vector<Rigidbody*> chain;
        for (int i = 0; i < parts; ++i) {
            auto* rb = Body(Box("part", {i * 0.32f, 0.1f, z}, {0.3f, 0.2f, 0.2f}), false, 2.f);
            if (!chain.empty()) {
                auto* j = rb->gameObject()->AddComponent<ConeTwistJoint>();
                j->SetConnectedBody(chain.back());
                // Half the spacing back is the middle of the gap between neighbours: part 1 is
                // centred at x = 0.32, so its joint is at 0.16, between box ends at 0.15 and 0.17.
                j->SetAnchor({-0.16f, 0, 0});
            }
            chain.push_back(rb);
        }
        return chain;
    }
    static bool AllAsleep(const std::vector<Rigidbody*>& bodies) {
        return std::all_of(bodies.begin(), bodies.end(), [](Rigidbody* b) { return b->IsSleeping(); });
    }
    // Not the opposite of AllAsleep: a half-woken chain fails both, so a wake that stops partway
    // along the joints is caught.
    static bool NoneAsleep(const std::vector<Rigidbody*>& bodies) {
        return std::none_of(bodies.begin(), bodies.end(), [](Rigidbody* b) { return b->IsSleeping(); });
    }
};

TEST_F(PhysicsSleepTest, JointedBodiesAtRestFallAsleepAndAnImpulseWakesOnlyTheirRig) {
    auto a = Chain(0), b = Chain(2);
    ASSERT_TRUE(runner.RunUntil([&] { return AllAsleep(a) && AllAsleep(b); }, 500)) << "asleep within 10 s";

    const Vector3 restingB = b.back()->transform()->position();
    a.back()->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_TRUE(NoneAsleep(a)) << "the whole chain wakes with the part that was hit";
    EXPECT_TRUE(AllAsleep(b));
    float highest = 0;
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            // Sampled while waiting, because the hit end has come down again by the time the chain
            // sleeps.
            highest = std::max(highest, a.back()->transform()->position().y);
            return AllAsleep(a);
        },
        500))
        << "and settles again";
    EXPECT_GT(highest, 0.3f) << "the hit end flew";
    EXPECT_EQ(b.back()->transform()->position(), restingB) << "the other rig never moved";
}

TEST_F(PhysicsSleepTest, TurningADriveWakesItsBodiesAndTurnsTheJoint) {
    auto* base = Body(Box("base", {0, 0.1f, 0}, {0.6f, 0.2f, 0.6f}), false, 5.f);
    auto* arm = Body(Box("arm", {0.8f, 0.1f, 0}, {1, 0.2f, 0.2f}), false, 1.f);
    auto* joint = arm->gameObject()->AddComponent<SixDofJoint>();
    joint->SetConnectedBody(base);
    joint->SetAnchor({-0.5f, 0, 0});
    joint->SetAngularLimits({0, -90, 0}, {0, 90, 0});  // turns about y only
    joint->SetDrive(200.f, 5.f);
    const std::vector<Rigidbody*> rig{base, arm};
    ASSERT_TRUE(runner.RunUntil([&] { return AllAsleep(rig); }, 500));
    // Measured against the base, which is free to turn too. DeltaAngle wraps the difference, so
    // headings of 350 and 10 are 20 apart, not 340.
    auto yaw = [&] {
        return Mathf::DeltaAngle(base->transform()->rotation().eulerAngles().y,
                                 arm->transform()->rotation().eulerAngles().y);
    };
    EXPECT_NEAR(yaw(), 0.f, 1.f);

    joint->SetTargetRotation(Quaternion::Euler(0, 30, 0));
    EXPECT_TRUE(NoneAsleep(rig)) << "at once, not at the next contact";
    Steps(100);
    EXPECT_NEAR(std::fabs(yaw()), 30.f, 4.f) << "the arm turned to the target against the base";
}

}  // namespace
}  // namespace tf::test
