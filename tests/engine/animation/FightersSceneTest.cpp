// The Fighters scene, run headless as the game runs it: every character goes through its moves on
// its timeline, and the knocked-down enemy lies on the ground, then gets up again.
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tf {
namespace {

TEST(FightersSceneTest, EveryMoveIsPlayedAndTheKnockedDownEnemyStandsUp) {
    EngineRunner runner;
    AnimationModule::Attach(runner.loop());
    ASSERT_TRUE(FileSceneSource::LoadStartScene("Fighters"));
    runner.RunFrames(2);
    GameObject* player = GameObject::Find("Player");
    GameObject* brute = GameObject::Find("Brute");
    ASSERT_TRUE(player && brute);
    Animator* pa = player->GetComponent<Animator>();
    Animator* ba = brute->GetComponent<Animator>();
    Transform* bruteHips = brute->transform()->Find("Armature/Hips");
    ASSERT_TRUE(pa && ba && bruteHips);

    const char* tags[] = {"Idle", "Run", "Attack", "Combo1", "Combo2", "Combo3", "Mega", "Hit", "StandUp", "Victory"};
    std::set<std::string> playerSeen, bruteSeen;
    bool playerHitLayer = false;
    float lowestHips = 10, hipsAfterStandUp = 0;
    bool wasDown = false, upAgain = false;
    for (int frame = 0; frame < 60 * 16; ++frame) {
        runner.Frame();
        for (const char* t : tags) {
            if (pa->GetCurrentAnimatorStateInfo(0).IsTag(t)) playerSeen.insert(t);
            if (ba->GetCurrentAnimatorStateInfo(0).IsTag(t)) bruteSeen.insert(t);
        }
        playerHitLayer |= pa->GetCurrentAnimatorStateInfo(1).IsTag("Hit");
        const float hips = bruteHips->position().y;
        lowestHips = std::min(lowestHips, hips);
        if (hips < 0.5f) wasDown = true;
        if (wasDown && ba->GetCurrentAnimatorStateInfo(0).IsTag("Idle")) {
            upAgain = true;
            hipsAfterStandUp = hips;
        }
    }
    for (const char* t : {"Idle", "Run", "Attack", "Combo1", "Combo2", "Combo3", "Mega", "Victory"})
        EXPECT_TRUE(playerSeen.count(t)) << "the player never showed " << t;
    EXPECT_TRUE(playerHitLayer);
    for (const char* t : {"Idle", "Run", "Attack", "Hit", "StandUp", "Victory"})
        EXPECT_TRUE(bruteSeen.count(t)) << "the brute never showed " << t;
    // Lying down, the brute's hips are near the ground; standing again, back at its height (1.3 x 0.62).
    EXPECT_LT(lowestHips, 0.35f);
    EXPECT_TRUE(upAgain);
    EXPECT_GT(hipsAfterStandUp, 0.7f);
}

}  // namespace
}  // namespace tf
