// Puppets in the content: the Fighters scene's knocked-down enemy falls with limp limbs and stands up
// on its pins again, and a fighter that dies lies on the ground as its golden picture shows.
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/Instantiate.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tf {
namespace {

// The test sends no trigger itself: the scene's own behaviour must knock the enemy down and raise
// it again within 720 frames.
TEST(PuppetSceneTest, TheKnockedDownEnemyGoesLimpAndStandsUpOnItsPins) {
    EngineRunner runner;
    ASSERT_TRUE(FileSceneSource::LoadStartScene("Fighters"));
    runner.RunFrames(2);
    GameObject* brute = GameObject::Find("Brute");
    ASSERT_TRUE(brute);
    auto* puppet = brute->GetComponent<Puppet>();
    auto* animator = brute->GetComponent<Animator>();
    ASSERT_TRUE(puppet && animator);
    ASSERT_EQ(puppet->muscleCount(), 11);
    Transform* hips = brute->transform()->Find("Armature/Hips");

    // These flags remember what was seen in any frame. keptHipsPinned starts true and can only
    // turn false, so it would pass even if the enemy never fell; the separate check of limp rules
    // that out. The starting height of 10 is just a value that real hip heights undercut.
    bool limp = false, keptHipsPinned = true, upAgain = false;
    float lowest = 10;
    for (int frame = 0; frame < 60 * 12 && !upAgain; ++frame) {
        runner.Frame();
        // The animation state and the weight are read together, so a frame counts as limp only
        // when muscle 2 has lost its pin during the hit animation.
        if (animator->GetCurrentAnimatorStateInfo(0).IsTag("Hit") && puppet->MusclePinWeight(2) == 0) {
            limp = true;
            keptHipsPinned &= puppet->MusclePinWeight(0) == 1 && puppet->MusclePinWeight(1) == 1;
            lowest = std::min(lowest, hips->position().y);
        }
        // Requiring limp first keeps an idle, fully pinned enemy from ending the loop before it
        // has been knocked down. The weight may still be just short of 1, and the hips must be
        // above 0.7, well clear of the 0.4 that counts as down.
        if (limp && animator->GetCurrentAnimatorStateInfo(0).IsTag("Idle") && puppet->MusclePinWeight(2) > 0.95f)
            upAgain = hips->position().y > 0.7f;
    }
    EXPECT_TRUE(limp) << "the ejection lets the limbs go";
    EXPECT_TRUE(keptHipsPinned) << "hips and spine keep their weights";
    EXPECT_LT(lowest, 0.4f) << "the brute is down";
    EXPECT_TRUE(upAgain) << "and back on its feet with its limbs pinned again";
}

TEST(PuppetSceneTest, AFallenFighter) {
    EngineRunner runner;
    // The size of the target and the camera, light and pose values below all shape the picture, so
    // changing any of them calls for a new golden image.
    test::OffscreenRender gl{runner, 180, 270};
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.4f, 1.6f, -1.5f});
    // The camera must be in place before it is aimed, because the direction is worked out from its
    // current position.
    cam->transform()->LookAt(Vector3(0, 0.15f, 0.45f));
    cam->AddComponent<Camera>()->SetBackgroundColor({0.431f, 0.776f, 1, 1});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(42, -58, 0));
    sun->AddComponent<Light>()->SetIntensity(0.92f);
    GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(AssetDatabase::Load<Material>("Materials/Grass"));
    auto* floor = ground->AddComponent<BoxCollider>();
    // A box 1 high centred at -0.5 has its top at -0.5 + 0.5 = 0, level with the visible plane.
    floor->SetSize({10, 1, 10});
    floor->SetCenter({0, -0.5f, 0});

    GameObject* g = Instantiate(*AssetDatabase::Load<Prefab>("Art/Characters/Rogue"));
    g->transform()->SetRotation(Quaternion::Euler(0, 160, 0));
    g->AddComponent<Animator>()->SetController(AssetDatabase::Load<AnimatorController>("Animation/Enemy"));
    auto* puppet = g->AddComponent<Puppet>();
    // These frames let the animation and the puppet take up their pose before the fighter dies, so
    // the fall starts from a standing fighter.
    runner.RunFrames(20);
    puppet->SetState(PuppetState::Dead);
    puppet->AddForce(1, {0, 30, 60}, ForceMode::Impulse);  // knocked back, away from the camera
    // The fall must be over before the picture is taken, since a body still moving would make the
    // comparison depend on the exact frame.
    runner.RunFrames(150);
    Transform* head = g->transform()->Find("Armature/Hips/Spine/Chest/Neck/Head");
    // This check tells a fighter that never fell apart from a mere difference in the picture.
    EXPECT_LT(head->position().y, 0.5f) << "the fighter lies on the ground";
    EXPECT_TRUE(test::MatchesGolden("puppet_fallen", gl.Frame()));
}

}  // namespace
}  // namespace tf
