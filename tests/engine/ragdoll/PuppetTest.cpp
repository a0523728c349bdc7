// The active ragdoll on a shipped fighter, stepped by the engine frame by frame: what the player would
// see of its bodies and bones when it copies the animation, takes a hit, dies and is knocked about.
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ragdoll/Puppet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tf {
namespace {

// Index of the left lower arm in the puppet's muscle order. It must follow that order, because the
// tests use it both to push the muscle and to find its body and target.
constexpr int kLowerArmL = 4;

// Plain pointers to what Spawn created; the struct destroys nothing, and a test that destroys a
// component must not use its pointer afterwards.
struct Fighter {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    Puppet* puppet = nullptr;
};

// Puts each test on its own engine with a floor. The runner is a member, so it is built before the
// constructor body runs and the ground can be created there, although it is declared last. The
// ground box is 1 high and centred at -0.5, which puts its top at y = 0.
class PuppetTest : public ::testing::Test {
protected:
    PuppetTest() {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    }

    // The object is placed and given its animator before the puppet is added, so the puppet starts
    // at the final place with an animation to follow. The mode is set last, on a puppet that
    // already exists.
    Fighter Spawn(const char* kind, Vector3 at, PuppetMode mode = PuppetMode::Active) {
        Fighter f;
        f.object = Instantiate(*AssetDatabase::Load<Prefab>(std::string("Art/Characters/") + kind));
        f.object->transform()->SetPosition(at);
        f.animator = f.object->AddComponent<Animator>();
        f.animator->SetController(AssetDatabase::Load<AnimatorController>("Animation/Enemy"));
        f.puppet = f.object->AddComponent<Puppet>();
        f.puppet->SetMode(mode);
        return f;
    }

    // Looks the module up on each call and does not check for null, so it may be used only while
    // the runner keeps a physics module alive.
    PhysicsWorld& world() { return PhysicsModule::Current()->world(); }
    PhysicsPose Body(const Puppet& p, int muscle) { return world().BodyPose(p.MuscleBody(muscle)); }
    // Takes the fastest single body, so one runaway limb shows even if the rest are still. A
    // puppet without muscles gives 0.
    float MaxSpeed(const Puppet& p) {
        float fastest = 0;
        for (int i = 0; i < p.muscleCount(); ++i) fastest = std::max(fastest, glm::length(world().Velocity(p.MuscleBody(i))));
        return fastest;
    }
    // Compares the simulated body with the pose the ragdoll module wants for that muscle. Only
    // position counts: a body in the right place but turned the wrong way still gives 0.
    float OffTarget(const Puppet& p, int muscle) {
        return glm::distance(Body(p, muscle).position, RagdollModule::Current()->Target(p.id(), muscle).position);
    }

    EngineRunner runner;
};

TEST_F(PuppetTest, KinematicBodiesCopyTheAnimatedPoseExactly) {
    Fighter f = Spawn("Brute", {0, 0, 0}, PuppetMode::Kinematic);
    ASSERT_EQ(f.puppet->muscleCount(), 11);
    f.animator->SetTrigger("Run");
    // Despite its name, the variable holds the lower arm bone, the one muscle 4 belongs to. The
    // last check expects that muscle's body 0.5 * 0.29 * 1.3 = 0.1885 away from the bone, give or
    // take 0.05.
    Transform* hand = f.object->transform()->Find("Armature/Hips/Spine/Chest/UpperArm.L/LowerArm.L");
    ASSERT_TRUE(hand);
    const Vector3 start = hand->position();
    float travelled = 0;
    for (int frame = 0; frame < 90; ++frame) {
        runner.Frame();
        // Measures how far the bone gets from its start. Without it, a frozen animation would let
        // the comparisons below pass with nothing moving.
        travelled = std::max(travelled, glm::distance(hand->position(), start));
        for (int i = 0; i < f.puppet->muscleCount(); ++i) {
            const PhysicsPose body = Body(*f.puppet, i);
            const PhysicsPose target = RagdollModule::Current()->Target(f.puppet->id(), i);
            ASSERT_LT(glm::distance(body.position, target.position), 1e-5f) << "muscle " << i << " frame " << frame;
            ASSERT_LT(Quaternion::Angle(body.rotation, target.rotation), 0.05f) << "muscle " << i;
        }
    }
    EXPECT_GT(travelled, 0.1f) << "the run moves the arm, so the bodies were really carried along";
    // And the bones stay the animation's: the lower arm is where its body says.
    EXPECT_NEAR(glm::distance(Body(*f.puppet, kLowerArmL).position, hand->position()), 0.5f * 0.29f * 1.3f, 0.05f);
}

TEST_F(PuppetTest, AHitMovesAnActiveLimbAndThePinPullsItBackWithinASecond) {
    Fighter f = Spawn("Brute", {0, 0, 0});
    // Gives the puppet time to settle, so the distance measured after the hit comes from the hit
    // and not from the start.
    runner.RunFor(1.5f);
    EXPECT_LT(OffTarget(*f.puppet, kLowerArmL), 0.05f) << "standing, the arm follows the animation";
    // The hand hangs below the pushed muscle in the hierarchy, so it shows whether the simulated
    // arm is written back to the bones.
    Transform* arm = f.object->transform()->Find("Armature/Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L");
    const Vector3 before = arm->position();

    f.puppet->AddForce(kLowerArmL, {-25, 10, 0}, ForceMode::Impulse);
    float furthest = 0, bone = 0;
    // The peak may fall in any of these frames, so the largest value is kept. At 60 frames a
    // second they last 0.25 s, which with the 0.75 s run below makes one second since the hit.
    for (int frame = 0; frame < 15; ++frame) {
        runner.Frame();
        furthest = std::max(furthest, OffTarget(*f.puppet, kLowerArmL));
        bone = std::max(bone, glm::distance(arm->position(), before));
    }
    EXPECT_GT(furthest, 0.1f) << "the hit throws the arm off its pose";
    EXPECT_GT(bone, 0.1f) << "and the rendered bone shows it";
    runner.RunFor(0.75f);
    EXPECT_LT(OffTarget(*f.puppet, kLowerArmL), 0.03f) << "a second after the hit it is back";
}

TEST_F(PuppetTest, DeadGoesLimpFallsAndComesToRest) {
    Fighter f = Spawn("Brute", {0, 0, 0});
    runner.RunFor(1.f);
    Transform* hips = f.object->transform()->Find("Armature/Hips");
    Transform* head = f.object->transform()->Find("Armature/Hips/Spine/Chest/Neck/Head");
    // Must be read while the fighter still stands, because both the fall and the recovery are
    // judged against it.
    const float standingHead = head->position().y;
    f.puppet->SetState(PuppetState::Dead);
    runner.RunFor(8.f);
    EXPECT_LT(hips->position().y, 0.4f) << "the body lies on the ground";
    EXPECT_LT(head->position().y, standingHead * 0.5f);
    EXPECT_GT(hips->position().y, 0.f) << "and not through it";
    EXPECT_LT(MaxSpeed(*f.puppet), 0.05f) << "it has come to rest";
    int asleep = 0;
    // Each sleeping body adds 1, so the sum equals the muscle count only when none is awake. A low
    // speed alone would not prove that, as a body can be slow without sleeping.
    for (int i = 0; i < f.puppet->muscleCount(); ++i) asleep += world().IsSleeping(f.puppet->MuscleBody(i));
    EXPECT_EQ(asleep, f.puppet->muscleCount());

    // Alive again, the pins stand it up on the animated pose.
    f.puppet->SetState(PuppetState::Alive);
    // All bodies were asleep a moment ago, so returning to Alive has to set them moving again as
    // well as restore the pose.
    runner.RunFor(2.f);
    EXPECT_GT(head->position().y, standingHead - 0.1f);
}

TEST_F(PuppetTest, NoBodyExplodesOverTenSecondsOfFighting) {
    Fighter a = Spawn("Brute", {0, 0, 0});
    Fighter b = Spawn("Rogue", {0.7f, 0, 0.3f});
    const char* triggers[] = {"Run", "Attack1", "Hit", "Attack2", "Eject", "StandUp", "Attack3", "Idle"};
    float fastest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // Rounds of 40 frames number 0 to 14. The second fighter runs three triggers ahead: in
        // round 0 the pair plays Run and Attack2, in round 5 StandUp and Run. The pushed muscle is
        // the round modulo 11, so rounds 11 to 14 hit muscles 0 to 3 a second time.
        if (frame % 40 == 0) {
            a.animator->SetTrigger(triggers[frame / 40 % 8]);
            b.animator->SetTrigger(triggers[(frame / 40 + 3) % 8]);
            b.puppet->AddForce(frame / 40 % 11, {0, 5, -20}, ForceMode::Impulse);
        }
        if (frame == 300) a.puppet->SetState(PuppetState::Dead);
        // The pin weight is lowered while the fighter is dead and the test does not raise it
        // again, so the return to Alive at frame 420 follows a weak pin setting.
        if (frame == 360) a.puppet->SetPinWeight(0.2f);
        if (frame == 420) a.puppet->SetState(PuppetState::Alive);
        runner.Frame();
        // Keeps the peak over all frames, so a spike lasting a single frame still fails the test.
        fastest = std::max({fastest, MaxSpeed(*a.puppet), MaxSpeed(*b.puppet)});
    }
    // Animated attacks swing hands at 8-10 m/s and the two clash; an unstable joint runs off to hundreds.
    EXPECT_LT(fastest, 30.f);
    // A slow drift would pass the speed limit, so the body of muscle 0 must also end within 2
    // units of its object.
    EXPECT_LT(glm::distance(Body(*a.puppet, 0).position, a.object->transform()->position()), 2.f);
    EXPECT_LT(glm::distance(Body(*b.puppet, 0).position, b.object->transform()->position()), 2.f);
}

TEST_F(PuppetTest, ModesAndWeightsAsTheFightUsesThem) {
    Fighter f = Spawn("Rogue", {0, 0, 0});
    // Weights are kept in 0..1 and per muscle.
    f.puppet->SetMusclePinWeight(2, 0);
    // A weight above the range is cut to its end, so 1.5 reads back as 1.
    f.puppet->SetMuscleMuscleWeight(3, 1.5f);
    EXPECT_EQ(f.puppet->MusclePinWeight(2), 0.f);
    EXPECT_EQ(f.puppet->MuscleMuscleWeight(3), 1.f);
    EXPECT_EQ(f.puppet->MusclePinWeight(0), 1.f);
    // In a rig of 11 muscles the indices run from 0 to 10, so 11 is one past the end and reads as
    // 0.
    EXPECT_EQ(f.puppet->MusclePinWeight(11), 0.f);
    f.puppet->SetMusclePinWeight(-1, 1);  // ignored

    // Disabled: no bodies; enabled again, built anew on the current pose.
    f.puppet->SetMode(PuppetMode::Disabled);
    // No frame runs between the mode change and this check: the bodies go at once, and below they
    // come back at once.
    EXPECT_FALSE(world().Contains(f.puppet->MuscleBody(0)));
    // The animation moves on while there are no bodies, so the rebuilt ones have to match a later
    // pose than the one they were removed in.
    runner.RunFrames(30);
    f.puppet->SetMode(PuppetMode::Active);
    ASSERT_TRUE(world().Contains(f.puppet->MuscleBody(0)));
    runner.RunFor(1.f);
    EXPECT_LT(OffTarget(*f.puppet, 0), 0.05f);

    // Disabling the component drops the bodies, destroying it the record.
    f.puppet->SetEnabled(false);
    EXPECT_FALSE(world().Contains(f.puppet->MuscleBody(0)));
    // The id has to be saved before the component is destroyed, since it can't be asked for
    // afterwards.
    const PuppetId id = f.puppet->id();
    DestroyImmediate(f.puppet);
    EXPECT_FALSE(RagdollModule::Current()->IsValid(id));
}

// The error is expected as soon as the component is added. The frames after it check that the
// failed setup is not tried and reported again, and the final count covers errors of any text.
TEST_F(PuppetTest, ARigWithoutItsBonesIsOneErrorNamingTheObject) {
    LogCapture log;
    GameObject* g = GameObject::Create("Crate");
    auto* p = g->AddComponent<Puppet>();
    EXPECT_EQ(log.Count(LogLevel::Error, "Puppet on 'Crate': no bone named 'Hips'"), 1);
    EXPECT_EQ(p->muscleCount(), 0);
    runner.RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tf
