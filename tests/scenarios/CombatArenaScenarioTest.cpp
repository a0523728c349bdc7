// The fight as a player sees it: the Arena scene (two zones of 3 and 2 enemies) played headless by the
// bot through the real touch path, start tap included.
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatFlow.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/HitBox.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Time.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include <string>
#include "engine/scene/Scene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Game::Scripts::Combat;

// Start can be called several times in one test and builds a new engine each time. The combat
// events and the enemy counter are reached through static calls rather than through the runner, so
// the fixture itself unhooks its handlers and resets the counter between runs.
class CombatArena : public ::testing::Test {
protected:
    void Start(std::uint32_t seed, float skill) {
        // Assigning alone would construct the new runner while the old one is still alive; the
        // reset makes sure the old engine is gone first.
        runner.reset();
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.seed = seed, .dataPath = dir.path()});
        ZoneTrigger::ResetEnemyCount();
        CombatFlow::ProgressionChanged().Remove(barToken);
        CombatFlow::LevelEnded().Remove(endToken);
        bar.clear();
        results.clear();
        // The handlers capture this and write into the fixture's vectors. They are added before
        // the scene loads, so the earliest progress reports land in bar too.
        barToken = CombatFlow::ProgressionChanged().Add([this](float f) { bar.push_back(f); });
        endToken = CombatFlow::LevelEnded().Add([this](bool won) { results.push_back(won); });
        runner->loop().RunBootHooks();
        ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("Arena"));
        Game::InstallPuzzleBot(seed)->SetSkill(skill);
        runner->RunFrames(2);  // the scene is in
    }
    // The vectors are declared after the runner and are therefore destroyed before it. Removing
    // the handlers here keeps a late event from writing into a vector that no longer exists.
    void TearDown() override {
        CombatFlow::ProgressionChanged().Remove(barToken);
        CombatFlow::LevelEnded().Remove(endToken);
    }
    // Runs until the level ends; the frames it took, or -1.
    int RunToEnd(int budget) {
        // Start has already run frames on this runner, so the result is a difference and not the
        // raw counter.
        const int before = runner->framesRun();
        if (!runner->RunUntil([&] { return !results.empty(); }, budget)) return -1;
        return runner->framesRun() - before;
    }

    // Where everyone stands, for a run that did not end.
    static std::string Dump() {
        std::string out;
        auto* m = CombatManager::Instance();
        // A missing manager or player only drops the player line; the enemies are still listed.
        // The tests stream this text into an assertion, so it is built only when that assertion
        // fails.
        if (Player* p = m ? m->GetPlayer() : nullptr)
            out += "player state " + std::to_string(static_cast<int>(p->State())) + " health " + std::to_string(p->CurrentHealth()) +
                   " x " + std::to_string(p->transform()->position().x) + " mega " + std::to_string(p->IsMegaAttacking()) +
                   " combo " + std::to_string(p->ComboSteps()) + " attacking " + std::to_string(p->IsAttackingNow()) +
                   " waiting " + std::to_string(p->IsWaitingForPuzzle()) + " timeScale " + std::to_string(tf::Time::timeScale()) +
                   " t " + std::to_string(p->animator->GetCurrentAnimatorStateInfo(0).normalizedTime) +
                   " tag " + std::to_string(p->animator->GetCurrentAnimatorStateInfo(0).tagHash) + " slot " + (p->AreEnemiesInRange() ? "taken" : "free") + "\n";
        for (Enemy* e : tf::FindObjectsOfType<Enemy>())
            out += e->gameObject()->name() + " state " + std::to_string(static_cast<int>(e->State())) + " health " +
                   std::to_string(e->CurrentHealth()) + " at " + std::to_string(e->transform()->position().x) + "," +
                   std::to_string(e->transform()->position().z) + "\n";
        return out;
    }

    // Declared before the runner so that it is destroyed after it: the data folder outlives the
    // engine using it. Repeated calls to Start within one test share this folder.
    tf::test::TempDir dir;
    std::unique_ptr<tf::EngineRunner> runner;
    std::vector<float> bar;
    std::vector<bool> results;
    tf::EventToken barToken = 0, endToken = 0;
};

TEST_F(CombatArena, TheBotWinsAndTheBarClimbsByFifthsThroughBothZones) {
    Start(1, 1.f);
    // The budget is 14400 frames, four minutes at 60 frames a second. Running out gives -1, which
    // the check for more than 0 turns into a failure with the dump.
    const int frames = RunToEnd(60 * 240);
    std::printf("arena won at full skill in %d frames\n", frames);
    ASSERT_GT(frames, 0) << "the run never ended:\n" << Dump();
    ASSERT_EQ(results, std::vector<bool>{true});
    // Five enemies in all make each defeat worth 1/5: three give 0.6, all five give 1. The two
    // leading zeros are reports made before any progress. Comparing sizes first keeps the loop
    // below inside both vectors.
    const std::vector<float> expected = {0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
    ASSERT_EQ(bar.size(), expected.size());
    for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_NEAR(bar[i], expected[i], 1e-6f) << "step " << i;
    const PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->level, 1) << "victory saves the next level";
    EXPECT_EQ(ZoneTrigger::EnemyCount(), 0) << "the counters are reset for the next level";
}

// Winning is not required here, only that each of the three seeds ends within 36000 frames and
// reports exactly one result. The wins are counted just for the printed summary.
TEST_F(CombatArena, AtLowSkillEveryRunEnds) {
    int wins = 0;
    const int runs = 3;
    for (std::uint32_t seed = 1; seed <= runs; ++seed) {
        Start(seed, 0.2f);
        const int frames = RunToEnd(60 * 600);
        ASSERT_GT(frames, 0) << "seed " << seed << " hung:\n" << Dump();
        ASSERT_EQ(results.size(), 1u);
        wins += results[0];
        std::printf("skill 0.2 seed %u: %s in %d frames\n", seed, results[0] ? "won" : "lost", frames);
    }
    std::printf("skill 0.2: %d of %d won\n", wins, runs);
}

TEST_F(CombatArena, APictureCompletedAfterThePlayersDeathDoesNothing) {
    Start(1, 1.f);
    auto* manager = CombatManager::Instance();
    ASSERT_TRUE(manager);
    Player* player = manager->GetPlayer();
    ASSERT_TRUE(player);
    ASSERT_TRUE(runner->RunUntil([&] { return player->State() == PlayerState::Fighting; }, 60 * 30));
    auto* box = player->gameObject()->GetComponentInChildren<HitBox>();
    // The condition also acts: on every frame it is evaluated while the player is not attacking,
    // it lands a hit worth the player's full health. It holds back during an attack, so death may
    // take several frames, up to the limit of 600.
    ASSERT_TRUE(runner->RunUntil([&] {
        if (!player->IsAttackingNow()) box->Hit({0, 0.1f, 0}, player->maxHealth, true, false);
        return player->IsDead();
    }, 600));
    // Read after the death, so pictures finished earlier in the fight are already included and any
    // increase can only come from the event raised below.
    const int pictures = manager->PuzzleIndex();
    auto* puzzle = manager->tilePuzzle.get();
    // The event is raised directly, with no tile moved, to stand for a picture finished too late.
    puzzle->PuzzleCompleted.Invoke({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    runner->RunFor(1.5f);
    EXPECT_EQ(manager->PuzzleIndex(), pictures) << "nothing is forged";
    EXPECT_FALSE(player->IsMegaAttacking());
    EXPECT_TRUE(results.empty()) << "the defeat menu waits 2 s";
    // The two waits bracket the menu's delay: after 1.5 s there must be no result yet, and after
    // 2.5 s exactly one, a defeat.
    runner->RunFor(1.f);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 0) << "a defeat replays the same level";
}

}  // namespace
