// Animator: the controller's transitions frame by frame (triggers, exit times, any state, interruption,
// cross-fades seen through tags and normalized time), layers, speed parameters, Rebind, the pose it
// writes into the bones and the skin, and controllers that name what is not there.
#include "AnimationTestKit.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    Animator* Spawn(const char* controller) {
        auto prefab = AssetDatabase::Load<Prefab>("Models/Rig");
        EXPECT_TRUE(prefab);
        rig = Instantiate(*prefab);
        Animator* a = rig->AddComponent<Animator>();
        a->SetController(AssetDatabase::Load<AnimatorController>(controller));
        return a;
    }
    std::string Tag(Animator* a, int layer = 0) {
        AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(layer);
        for (const char* t : {"TagA", "TagB", "TagC", "Hit", ""})
            if (s.IsTag(t)) return t;
        return "?";
    }
    void Frames(int n) { run.runner.RunFrames(n); }

    test::AnimationRun run;
    GameObject* rig = nullptr;
};

TEST_F(AnimatorTest, ATriggerIsUsedOnceAndStaysSetUntilUsed) {
    Animator* a = Spawn("Animation/Rig");
    Frames(1);
    EXPECT_EQ(Tag(a), "TagA");
    // A -> B on "Go", and B -> A on "Go" too: one trigger makes one move, not a bounce.
    a->SetTrigger("Go");
    Frames(40);
    EXPECT_EQ(Tag(a), "TagB");
    EXPECT_FALSE(a->IsInTransition(0));
    // ResetTrigger takes a trigger back before it is used.
    a->SetTrigger("Go");
    a->ResetTrigger("Go");
    Frames(5);
    EXPECT_EQ(Tag(a), "TagB");
}

TEST_F(AnimatorTest, TagsAndNormalizedTimeThroughACrossFade) {
    Animator* a = Spawn("Animation/Rig");
    Frames(30);  // half a second of A (the "Still" clip, 0.5 s long): a whole loop
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f, 1e-3f);
    a->SetTrigger("Go");
    Frames(1);
    // The 0.5 s fade has begun: the current state is still A, the next is B from its offset.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(Tag(a), "TagA");
    AnimatorStateInfo next = a->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsTag("TagB"));
    EXPECT_TRUE(next.IsName("B"));
    EXPECT_NEAR(next.normalizedTime, 0.25f, 1e-4f);
    Frames(15);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f + 15 / 60.f, 1e-3f);
    Frames(15);
    // Faded in: B is current and its time ran on through the fade.
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Tag(a), "TagB");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 0.5f, 2e-3f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheSourceToPlayThatFar) {
    Animator* a = Spawn("Animation/Rig");
    a->SetInteger("Level", 3);  // A -> C at once; C -> A after 75 % of C (1 s), fading 20 % of it
    Frames(1);
    EXPECT_EQ(Tag(a), "TagC");
    a->SetInteger("Level", 0);
    Frames(43);  // about 0.72 s into C
    EXPECT_FALSE(a->IsInTransition(0));
    Frames(3);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_GE(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    Frames(13);  // 0.2 s later: back in A
    EXPECT_EQ(Tag(a), "TagA");
    EXPECT_FALSE(a->IsInTransition(0));
}

TEST_F(AnimatorTest, ALoopingSourceWaitsForItsExitPointInTheCurrentLoop) {
    Animator* a = Spawn("Animation/Rig");
    a->SetTrigger("Go");
    Frames(31);  // B (1 s loop) is current from 0.75 on
    ASSERT_EQ(Tag(a), "TagB");
    a->SetBool("Fast", true);  // B -> A on Fast, but only from 0.9 of a loop
    Frames(4);
    EXPECT_EQ(Tag(a), "TagB");
    Frames(6);
    EXPECT_EQ(Tag(a), "TagA");
    // Into B again, late in a loop's window: it waits for the next loop's exit point.
    a->SetBool("Fast", false);
    a->SetTrigger("Go");
    Frames(31);
    ASSERT_EQ(Tag(a), "TagB");
    Frames(15);  // B's time is about 1.0: the window of the first loop is over
    a->SetBool("Fast", true);
    Frames(40);
    EXPECT_EQ(Tag(a), "TagB");
    Frames(15);  // past 1.9
    EXPECT_EQ(Tag(a), "TagA");
}

TEST_F(AnimatorTest, AnyStateInterruptsOnlyAnInterruptibleTransition) {
    Animator* a = Spawn("Animation/Rig");
    // A -> B is interruptible: the any-state "Hit" cuts in half way.
    a->SetTrigger("Go");
    Frames(10);
    ASSERT_TRUE(a->IsInTransition(0));
    a->SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsTag("Hit"));
    Frames(15);
    EXPECT_EQ(Tag(a), "Hit");
    // Hit has no clip: one second of it, then back to A by exit time.
    Frames(60);
    EXPECT_EQ(Tag(a), "TagA");

    // B -> C is not interruptible: "Hit" waits, set, until it ends.
    a->SetTrigger("Go");
    Frames(40);
    ASSERT_EQ(Tag(a), "TagB");
    a->SetTrigger("Go2");
    Frames(2);
    ASSERT_TRUE(a->IsInTransition(0));
    a->SetTrigger("Hit");
    Frames(20);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsTag("TagC"));
    Frames(10);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsTag("Hit"));
    // Any state does not restart the state it is in.
    Frames(20);
    ASSERT_EQ(Tag(a), "Hit");
    float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->SetTrigger("Hit");
    Frames(1);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

TEST_F(AnimatorTest, SpeedParameterScalesTheStateAndGameTimeDrivesIt) {
    Animator* a = Spawn("Animation/Rig");
    a->SetFloat("Speed", 2);
    Frames(6);  // 0.1 s at twice the speed of a 0.5 s clip
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-3f);
    Time::SetTimeScale(0.5f);
    Frames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-3f);
    a->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Frames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.f);
}

TEST_F(AnimatorTest, SamplingPosesTheBonesAndTheSkinFollows) {
    Animator* a = Spawn("Animation/Bend");
    Frames(36);  // 0.6 s into "Bend"
    Transform* hips = rig->transform()->Find("Root/Hips");
    Transform* spine = rig->transform()->Find("Root/Hips/Spine");
    // Hand-worked: rotation 0 -> 90 deg about z (54 deg at 0.6), the hips' step key (0, 0, 2) mirrored,
    // the cubic scale p0 = 1, m0 = 1, p1 = 2, m1 = 1 at u = 0.6: 0.352 + 0.096 + 1.296 - 0.144 = 1.6.
    EXPECT_NEAR(glm::distance(hips->localPosition(), Vector3(0, 0, -2)), 0, 1e-4f);
    EXPECT_NEAR(spine->localEulerAngles().z, 54.f, 0.05f);
    EXPECT_NEAR(spine->localScale().x, 1.6f, 1e-3f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).tagHash, 0);

    // The quad's top corner (0.5, 2, 0), bound to the spine one unit up, lands where the spine takes it.
    auto* body = rig->transform()->Find("Root/Body")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    const Matrix4x4& m = body->SkinMatrices()[1];
    Vector3 p = Vector3(m * Vector4(0.5f, 2, 0, 1));
    const float r = glm::radians(54.f);
    Vector3 expected(0.8f * std::cos(r) - 1.6f * std::sin(r), 0.8f * std::sin(r) + 1.6f * std::cos(r) + 1, -2);
    EXPECT_NEAR(glm::distance(p, expected), 0, 2e-3f);
}

TEST_F(AnimatorTest, UpperLayerOverridesByWeightAndRebindStartsOver) {
    Animator* a = Spawn("Animation/Rig");
    Transform* spine = rig->transform()->Find("Root/Hips/Spine");
    Frames(1);
    EXPECT_NEAR(spine->localEulerAngles().z, 0, 1e-3f);  // A's clip does not move the spine
    a->SetTrigger("Flinch");
    // Entered in the next update at time 0, then 29 frames of layer 1's "Bend" over the base layer.
    Frames(30);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsTag("Hit"));
    EXPECT_NEAR(spine->localEulerAngles().z, 90.f * 29 / 60, 0.05f);
    a->SetLayerWeight(1, 0.5f);
    Frames(1);
    EXPECT_NEAR(spine->localEulerAngles().z, 45.f * 0.5f, 0.2f);
    Frames(40);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsTag(""));

    a->SetFloat("Speed", 3);
    a->SetTrigger("Go");
    Frames(40);
    ASSERT_EQ(Tag(a), "TagB");
    a->Rebind();
    EXPECT_EQ(Tag(a), "TagA");
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6f);
}

TEST_F(AnimatorTest, AControllerNamingWhatIsNotThereIsReportedAndStillPlays) {
    ContentProblems::Collector problems;
    Animator* a = Spawn("Animation/Broken");
    ASSERT_EQ(problems.problems().size(), 2u);
    EXPECT_EQ(problems.problems()[0], "Animation/Broken.json: layers[0].states[0].clip: no clip 'Nope' in Models/Rig");
    EXPECT_EQ(problems.problems()[1], "Animation/Broken.json: layers[0].transitions[0].to: no state 'Nowhere'");
    Frames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Idle"));
    a->SetTrigger("Go");
    Frames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run") || a->GetNextAnimatorStateInfo(0).IsName("Run"));
}

TEST_F(AnimatorTest, DestroyedAnimatorsFreeTheirSlotAndEventsListStatesEntered) {
    Animator* a = Spawn("Animation/Rig");
    AnimatorId first = a->id();
    a->SetTrigger("Go");
    Frames(1);
    ASSERT_EQ(run.module.events().size(), 1u);
    EXPECT_EQ(run.module.events()[0].stateHash, Animator::StringToHash("B"));
    Frames(1);
    EXPECT_TRUE(run.module.events().empty());
    DestroyImmediate(rig);
    EXPECT_FALSE(run.module.IsValid(first));
    Animator* b = Spawn("Animation/Rig");
    EXPECT_EQ(b->id().slot, first.slot);
    EXPECT_NE(b->id().generation, first.generation);
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// The content check reads every controller: a broken one shows up there, naming its file.
TEST(AnimatorContentCheckTest, ReportsAControllerThatNamesWhatIsNotThere) {
    EngineRunner runner;
    std::vector<std::string> problems = CheckContent(test::AnimationContentDir());
    auto has = [&](const std::string& p) { return std::find(problems.begin(), problems.end(), p) != problems.end(); };
    EXPECT_TRUE(has("Animation/Broken.json: layers[0].states[0].clip: no clip 'Nope' in Models/Rig"));
    EXPECT_TRUE(has("Animation/Broken.json: layers[0].transitions[0].to: no state 'Nowhere'"));
    for (const std::string& p : problems) EXPECT_EQ(p.find("Animation/Rig.json"), std::string::npos) << p;
}

}  // namespace
}  // namespace tf
