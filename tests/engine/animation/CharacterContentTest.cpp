// The shipped characters: every model loads with the shared skeleton (hips first, then the spine), the
// controllers carry the names the fight reads, and each character idles as its golden picture shows
// (one enemy also mid-ejection). Skinned drawing goes through the GPU path.
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// Two kinds of check share this list of names. The first loads models, weapons and controllers and
// compares their bones, parameters and tags with what is expected, without running a frame. The
// second spawns one character at a time before a fixed camera and light, runs a set number of
// frames, then checks both the animator's tag and the rendered picture. In both, the animation
// module is attached to the runner's loop before an animator or controller is brought in.
const char* const kCharacters[] = {"Player", "Brute", "Rogue", "Heavy"};

TEST(CharacterContentTest, ModelsShareTheSkeletonAndControllersMeetTheFightsNames) {
    EngineRunner runner;
    AnimationModule::Attach(runner.loop());
    // Must be in place before the first load, since the check at the end of the test relies on it
    // having gathered what those loads report.
    ContentProblems::Collector problems;
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        auto prefab = AssetDatabase::Load<Prefab>(std::string("Art/Characters/") + name);
        ASSERT_TRUE(prefab);
        GameObject* g = Instantiate(*prefab);
        auto* skin = g->GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_TRUE(skin);
        // Fatal, because bones 0 and 1 are indexed next. 17 is a minimum, so a model may carry
        // extra bones.
        ASSERT_GE(skin->bones().size(), 17u);
        EXPECT_EQ(skin->bones()[0]->gameObject()->name(), "Hips");
        EXPECT_EQ(skin->bones()[1]->gameObject()->name(), "Spine");
        EXPECT_TRUE(skin->sharedMeshPointer()->isSkinned());
        // The whole path has to match, so renaming or reparenting one link of the right arm fails
        // here even if the weapon bone still exists.
        EXPECT_TRUE(g->transform()->Find("Armature/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Weapon.R"));
    }
    for (const char* weapon : {"Dagger1R", "Dagger1L", "Sword3R", "GreatSword2R", "Axe2R", "Spear1R", "Hammer3R"})
        EXPECT_TRUE(AssetDatabase::Load<Prefab>(std::string("Art/Weapons3D/") + weapon)) << weapon;

    // A lower bound on a controller: extra parameters, states and tags pass, while a missing name
    // or a changed parameter type fails.
    struct Contract {
        const char* controller;
        std::vector<std::pair<const char*, AnimatorParameterType>> parameters;
        std::vector<std::pair<int, const char*>> tags;  // layer, tag
    };
    using P = AnimatorParameterType;
    // "Hit" sits on layer 1 for the player but on layer 0 for the enemy, so moving it between
    // layers breaks the match.
    const Contract contracts[] = {
        {"Animation/Player",
         {{"Run", P::Trigger}, {"Idle", P::Trigger}, {"Attack1", P::Trigger}, {"Attack2", P::Trigger}, {"Attack3", P::Trigger},
          {"Hit", P::Trigger}, {"Mega", P::Trigger}, {"Combo", P::Bool}, {"NoWeapons", P::Bool}, {"OneHanded", P::Bool},
          {"TwoHanded", P::Bool}},
         {{0, "Run"}, {0, "Idle"}, {0, "Attack"}, {0, "Combo1"}, {0, "Combo2"}, {0, "Combo3"}, {0, "Mega"}, {1, "Hit"}}},
        {"Animation/Enemy",
         {{"Run", P::Trigger}, {"Idle", P::Trigger}, {"Attack1", P::Trigger}, {"Attack2", P::Trigger}, {"Attack3", P::Trigger},
          {"Hit", P::Trigger}, {"Eject", P::Trigger}, {"StandUp", P::Trigger}, {"Speed", P::Float}},
         {{0, "Hit"}, {0, "Idle"}, {0, "Run"}, {0, "Attack"}}},
    };
    for (const Contract& c : contracts) {
        SCOPED_TRACE(c.controller);
        auto controller = AssetDatabase::Load<AnimatorController>(c.controller);
        ASSERT_TRUE(controller);
        for (auto [name, type] : c.parameters) {
            int p = controller->FindParameter(Animator::StringToHash(name));
            // A negative index means the name was not found; stopping here keeps it from being
            // cast to a huge unsigned index below.
            ASSERT_GE(p, 0) << name;
            EXPECT_EQ(controller->parameters()[static_cast<std::size_t>(p)].type, type) << name;
        }
        for (auto [layer, tag] : c.tags) {
            // Guards the indexing below: {1, "Hit"} needs a controller with at least two layers.
            ASSERT_LT(layer, static_cast<int>(controller->layers().size()));
            const auto& states = controller->layers()[static_cast<std::size_t>(layer)].states;
            EXPECT_TRUE(std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.tagHash == Animator::StringToHash(tag); }))
                << tag;
            // Upper layers may hold states without a clip; on layer 0 each state needs one.
            for (const auto& s : states) EXPECT_TRUE(s.clip || layer > 0) << "a layer-0 state without a clip";
        }
    }
    // The message is evaluated only on failure, so element 0 is not read from an empty list.
    EXPECT_TRUE(problems.problems().empty()) << problems.problems()[0];
}

// A figure in front of a sky-blue background, lit from the upper left.
class CharacterGoldenTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body. The camera looks down from 1.3 to 1.05 over a
    // distance of 3.1, about 4.6 degrees; changing the view, colour or light changes the pictures
    // compared with the goldens.
    void SetUp() override {
        AnimationModule::Attach(runner.loop());
        ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 1.3f, -3.1f});
        cam->transform()->LookAt(Vector3(0, 1.05f, 0));
        auto* c = cam->AddComponent<Camera>();
        c->SetBackgroundColor({0.431f, 0.776f, 1, 1});
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(42, -58, 0));
        sun->AddComponent<Light>()->SetIntensity(0.92f);
    }
    // The yaw of 160 degrees is 20 short of a half turn, so the figure stands at an angle. The
    // caller destroys it if another is to follow.
    Animator* Spawn(const std::string& name, const char* controller) {
        GameObject* g = Instantiate(*AssetDatabase::Load<Prefab>("Art/Characters/" + name));
        g->transform()->SetRotation(Quaternion::Euler(0, 160, 0));
        auto* a = g->AddComponent<Animator>();
        a->SetController(AssetDatabase::Load<AnimatorController>(controller));
        return a;
    }
    // Declared before gl, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    EngineRunner runner;
    test::OffscreenRender gl{runner, 120, 180};
};

TEST_F(CharacterGoldenTest, EachCharacterIdles) {
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        // Wrapping the literal in std::string compares text; two plain char pointers would compare
        // addresses.
        Animator* a = Spawn(name, name == std::string("Player") ? "Animation/Player" : "Animation/Enemy");
        // 29 frames at 60 a second is about 0.48 s, so the pose depends on this count.
        runner.RunFrames(29);
        Bitmap frame = gl.Frame();
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Idle"));
        EXPECT_TRUE(test::MatchesGolden(std::string("character_idle_") + name, frame));
        // Removed at once so the next character does not share the picture with this one.
        DestroyImmediate(a->gameObject());
    }
}

TEST_F(CharacterGoldenTest, AnEnemyMidEjection) {
    Animator* a = Spawn("Rogue", "Animation/Enemy");
    runner.RunFrames(10);
    a->SetTrigger("Eject");
    runner.RunFrames(17);  // about 0.3 s in: thrown up and back
    Bitmap frame = gl.Frame();
    // The current state stays the old one during a cross-fade, so the tag also shows that any fade
    // into the ejection has ended within the 17 frames.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Hit"));
    EXPECT_TRUE(test::MatchesGolden("enemy_mid_ejection", frame));
}

}  // namespace
}  // namespace tf
