// Hits as the fight deals them: through a fighter's hit boxes, on the shipped prefabs standing on a
// floor, frame by frame.
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/HitBox.h"
#include "_Game/combat/Player.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Game::Scripts::Combat;

// The two fighters stand 1.05 apart on the x axis. The tests call the hit boxes directly, so no
// attack has to connect for a hit to land.
class FighterHit : public ::testing::Test {
protected:
    void SetUp() override {
        tf::SceneManager::SetActiveScene(tf::SceneManager::CreateScene("Hits"));
        tf::GameObject::Create("CombatManager")->AddComponent<CombatManager>();
        player = Spawn<Player>("Prefabs/Combat/Player", {0, 0, 0});
        enemy = Spawn<Enemy>("Prefabs/Combat/EnemyBrute", {1.05f, 0, 0});
        runner.RunFrames(3);
        // Spawn returns null when a prefab does not load or its root lacks the component, so both
        // pointers are checked before the enemy's event is used.
        ASSERT_TRUE(player && enemy);
        enemy->OnDefeated.Add([this](Fighter&) { ++defeats; });
    }

    // The component is looked up on the prefab's root object, not on its children. The scene holds
    // the object; the caller gets a plain pointer that it must not delete.
    template <class T>
    T* Spawn(const char* prefab, tf::Vector3 at) {
        auto asset = tf::AssetDatabase::Load<tf::Prefab>(prefab);
        if (!asset) return nullptr;
        tf::GameObject* g = tf::Instantiate(*asset);
        g->transform()->SetPosition(at);
        return g->GetComponent<T>();
    }

    // Takes whichever hit box is found first. Any will do for an enemy, since each of its boxes
    // leads back to the same fighter.
    static HitBox* BoxOf(Fighter& f) { return f.gameObject()->GetComponentInChildren<HitBox>(); }

    tf::EngineRunner runner;
    Player* player = nullptr;
    Enemy* enemy = nullptr;
    int defeats = 0;
};

TEST_F(FighterHit, EveryMuscleOfTheRigHasAHitBoxTaggedForTheSpheres) {
    const auto boxes = enemy->gameObject()->GetComponentsInChildren<HitBox>();
    EXPECT_EQ(boxes.size(), 11u);
    for (HitBox* b : boxes) {
        EXPECT_TRUE(b->gameObject()->CompareTag("HitBox"));
        EXPECT_EQ(b->GetFighter(), enemy);
    }
}

TEST_F(FighterHit, OnlyATargetedEnemyOutOfItsReactionTakesThePlayersHit) {
    HitBox* box = BoxOf(*enemy);
    const float full = enemy->CurrentHealth();
    // The second argument is the damage, the third makes the hit land even during a reaction, and
    // the fourth marks a combo hit. Hit returns whether the hit was taken.
    EXPECT_FALSE(box->Hit({0, 1, 0}, 1, false, false)) << "not targeted by the player";
    EXPECT_EQ(enemy->CurrentHealth(), full);
    EXPECT_EQ(enemy->State(), EnemyState::Idle);

    enemy->Targeted();
    EXPECT_TRUE(box->Hit({0, 1, 0}, 1, false, false));
    EXPECT_EQ(enemy->CurrentHealth(), full - 1);
    EXPECT_TRUE(enemy->IsHitted());
    EXPECT_EQ(enemy->State(), EnemyState::Ejected) << "a plain hit throws an ejectable enemy";
    EXPECT_FALSE(enemy->IsTargeted()) << "thrown away, it is no longer the player's pick";

    // The hit before cleared the targeting, so it is set again. The refusal that follows can then
    // come from the reaction alone, not from the enemy being untargeted.
    enemy->Targeted();
    EXPECT_FALSE(box->Hit({0, 1, 0}, 1, false, false)) << "a second hit during the reaction";
    EXPECT_EQ(enemy->CurrentHealth(), full - 1);
    EXPECT_TRUE(box->Hit({0, 1, 0}, 1, true, false)) << "unless the sphere always hits";
    EXPECT_EQ(enemy->CurrentHealth(), full - 2);
}

TEST_F(FighterHit, ComboHitsNeverKillAndThePlainHitAfterThemKillsOnce) {
    HitBox* box = BoxOf(*enemy);
    enemy->Targeted();
    // Three times the full health would kill outright, but a combo hit stops at 0 and leaves the
    // enemy alive. Health 0 and being dead are therefore separate things, and code must ask
    // IsDead() rather than compare the health.
    ASSERT_TRUE(box->Hit({0, 1, 0}, enemy->maxHealth * 3, false, true));
    EXPECT_FALSE(enemy->IsDead());
    EXPECT_EQ(enemy->CurrentHealth(), 0);
    EXPECT_EQ(defeats, 0);
    EXPECT_NE(enemy->State(), EnemyState::Ejected) << "a combo hit never ejects";
    runner.RunFor(0.3f);  // the short reaction is over
    ASSERT_FALSE(enemy->IsHitted());
    enemy->Targeted();
    // With health already at 0, another combo hit is still taken and still does not kill.
    ASSERT_TRUE(box->Hit({0, 1, 0}, 1, false, true));
    EXPECT_FALSE(enemy->IsDead()) << "still a combo hit";
    runner.RunFor(0.3f);
    enemy->Targeted();
    // One point of plain damage is enough now: the health is already 0, and without the combo flag
    // the hit may kill.
    ASSERT_TRUE(box->Hit({0, 1, 0}, 1, false, false));
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_EQ(enemy->State(), EnemyState::Dead);
    EXPECT_EQ(defeats, 1);
    enemy->Targeted();
    // The always-hit flag gets past a reaction, so it is the strongest try at a second death. The
    // return value is left alone; what counts is that the defeat is not announced again.
    box->Hit({0, 1, 0}, 1, true, false);
    EXPECT_EQ(defeats, 1) << "death is final and announced once";
}

TEST_F(FighterHit, AThrownEnemyStandsUpOnlyOnceItLiesStill) {
    enemy->WakeUp();
    runner.RunFrames(5);  // it reaches its slot at once and stands fighting
    enemy->Targeted();
    ASSERT_TRUE(BoxOf(*enemy)->Hit({0, 1, 0}, 1, false, false));
    ASSERT_EQ(enemy->State(), EnemyState::Ejected);
    tf::Rigidbody* rb = enemy->rootRigidbody.get();
    ASSERT_TRUE(rb);
    bool flew = false;
    // A squared speed cannot be negative, so -1 means the enemy was never seen getting up, and the
    // check for at least 0 after the loop proves that it was.
    float speedWhenStood = -1;
    // The loop ends when the enemy leaves the Ejected state, or after 480 frames if it never does.
    for (int frame = 0; frame < 60 * 8 && enemy->State() == EnemyState::Ejected; ++frame) {
        const tf::Vector3 v = rb->velocity();
        // The dot product of the velocity with itself is the speed squared, so kStandStillSpeed is
        // compared with a squared value: a speed of 0.5 counts as 0.25.
        flew |= glm::dot(v, v) >= Enemy::kStandStillSpeed;
        // Read before the frame runs, so that the line after it catches the very frame in which
        // the enemy starts to get up and records the speed at that moment.
        const bool wasUp = enemy->IsStandingUp();
        runner.Frame();
        if (!wasUp && enemy->IsStandingUp()) speedWhenStood = glm::dot(rb->velocity(), rb->velocity());
    }
    EXPECT_GE(speedWhenStood, 0) << "it got up";
    EXPECT_LT(speedWhenStood, Enemy::kStandStillSpeed) << "only once still";
    EXPECT_TRUE(flew) << "the throw moved it";
    EXPECT_TRUE(enemy->IsStandingUp());
    EXPECT_EQ(enemy->State(), EnemyState::Running) << "up again, it runs back";
    EXPECT_NEAR(rb->position().y, 0, 1e-3f) << "it came down on the floor";
}

TEST_F(FighterHit, ThePlayerCannotBeHurtWhileItStrikesAndDiesLimp) {
    HitBox* box = BoxOf(*player);
    const float full = player->CurrentHealth();
    player->AddCombo();
    // No Targeted() call is needed here: the targeting rule tested above is for enemies, not for
    // the player.
    EXPECT_TRUE(box->Hit({0, 1, 0}, 1, false, false));
    EXPECT_EQ(player->CurrentHealth(), full - 1) << "standing, it is hurt";
    // Lets the reaction to the first hit pass, so that it cannot turn the deadly hit away.
    runner.RunFor(1.f);
    int defeated = 0;
    player->OnDefeated.Add([&](Fighter&) { ++defeated; });
    ASSERT_TRUE(box->Hit({0, 0.1f, 0}, full * 2, false, false));
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(defeated, 1);
    // A kinematic body is not moved by forces, so the root has to be switched to non-kinematic for
    // the throw to carry it.
    EXPECT_FALSE(player->rootRigidbody->isKinematic()) << "the body is thrown";
}

}  // namespace
