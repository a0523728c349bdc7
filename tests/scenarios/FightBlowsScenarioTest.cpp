// The blows a player sees land: headless, frame by frame, judged by the enemies' health dropping (a blow)
// and the animation states the player goes through, never by the flags that should cause them.
// The Arena (two zones of 3 and 2 enemies) for the fight itself, level 1 from launch for the tutorial.
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/tutorial/UiTutorialHand.h"
#include "_Game/Menus/MenuFTUE.h"
#include "_Game/Menus/MenuStart.h"
#include "_Game/combat/HealthBar.h"
#include "_Game/combat/HitBox.h"
#include "_Game/sound/GameSoundEvents.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace Game::Scripts::Combat;

// Watches every enemy's health and the player's layer-0 state once a frame.
struct FightWatch {
    struct Blow {
        double time;
        bool inCombo;  // the player was in a combo move when it landed
    };
    std::map<const Enemy*, float> health;
    std::vector<Blow> blows;
    int comboMoves = 0;  // entries into a state tagged Combo1..3
    int lastTag = 0;
    // Game seconds during which at least one slot was taken, and the longest stretch of them without a blow.
    double occupied = 0, longestWait = 0, sinceBlow = 0;

    static bool IsComboTag(int tag) {
        static const int c1 = tf::Animator::StringToHash("Combo1"), c2 = tf::Animator::StringToHash("Combo2"),
                         c3 = tf::Animator::StringToHash("Combo3");
        return tag == c1 || tag == c2 || tag == c3;
    }

    void Sample(Player& player) {
        const int tag = player.animator->GetCurrentAnimatorStateInfo(0).tagHash;
        if (IsComboTag(tag) && tag != lastTag) ++comboMoves;
        lastTag = tag;
        bool hit = false;
        for (Enemy* e : tf::FindObjectsOfType<Enemy>()) {
            auto [it, fresh] = health.try_emplace(e, e->CurrentHealth());
            if (!fresh && e->CurrentHealth() < it->second - 1e-4f) hit = true;
            it->second = e->CurrentHealth();
        }
        if (hit) blows.push_back({tf::Time::timeAsDouble(), IsComboTag(tag)});
        if (player.AreEnemiesInRange()) {
            occupied += tf::Time::deltaTime();
            sinceBlow = hit ? 0 : sinceBlow + tf::Time::deltaTime();
            longestWait = std::max(longestWait, sinceBlow);
        } else {
            sinceBlow = 0;
        }
    }
};

class FightBlows : public ::testing::Test {
protected:
    // The Arena played as a level after the tutorial (on the tutorial's save the player would wait).
    void StartArena() {
        ZoneTrigger::ResetEnemyCount();
        runner.loop().RunBootHooks();
        SaveMaster::LoadAll();
        SaveMaster::GetSave<PlayerSave>()->SetLevel(1);
        SaveMaster::GetSave<PlayerSave>()->Save();
        ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("Arena"));
        touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
        runner.RunFrames(2);
        manager = CombatManager::Instance();
        ASSERT_TRUE(manager);
        player = manager->GetPlayer();
        ASSERT_TRUE(player);
        touches->Now().Tap(0, {270, 300});  // the Arena starts on a tap
    }
    // Runs `seconds` of game time, watching every frame; false once the level has ended.
    void Watch(double seconds, FightWatch& watch) {
        const double end = tf::Time::timeAsDouble() + seconds;
        runner.RunUntil([&] {
            watch.Sample(*player);
            return tf::Time::timeAsDouble() >= end || player->IsDead();
        }, static_cast<int>(seconds * 60 * 3) + 10);
    }

    tf::test::TempDir dir;
    tf::EngineRunner runner{tf::EngineConfig{.seed = 1, .screenWidth = 540, .screenHeight = 960, .dataPath = dir.path()}};
    tf::ScriptedTouches* touches = nullptr;
    CombatManager* manager = nullptr;
    Player* player = nullptr;
};

TEST_F(FightBlows, WithAnEnemyInASlotAPlainBlowLandsEveryCooldown) {
    StartArena();
    ASSERT_TRUE(runner.RunUntil([&] { return player->AreEnemiesInRange(); }, 60 * 20)) << "no enemy reached a slot";
    FightWatch watch;
    Watch(15, watch);
    // A blow is the swing after `attackCooldown` of standing; the swing itself takes under a second.
    const double period = player->attackCooldown + 1.0;
    std::printf("%zu blows in %.1f s with a slot taken (longest wait %.2f s, cooldown %.1f s)\n", watch.blows.size(),
                watch.occupied, watch.longestWait, player->attackCooldown);
    EXPECT_GE(static_cast<double>(watch.blows.size()), watch.occupied / period - 1) << "the player runs in place";
    EXPECT_LE(watch.longestWait, period + 0.5) << "a taken slot went this long without a blow";
    // Three at least: the others wait while a thrown enemy lies between them and the slot.
    EXPECT_GE(watch.blows.size(), 3u);
    EXPECT_EQ(watch.comboMoves, 0) << "no join, no combo";
}

TEST_F(FightBlows, ThreeJoinsGiveThreeComboMovesAndThreeBlows) {
    StartArena();
    // The joins come as an enemy takes its slot (a plain blow would throw it out of the slot, and a slot
    // emptied discards the pending combo).
    FightWatch before;
    ASSERT_TRUE(runner.RunUntil([&] {
        before.Sample(*player);
        return player->AreEnemiesInRange();
    }, 60 * 20));
    auto* puzzle = manager->tilePuzzle.get();
    ASSERT_TRUE(puzzle);
    for (int i = 0; i < 3; ++i) puzzle->ConnectionValidated.Invoke({270, 700, 0}, Game::Scripts::TilePuzzle::DragMode::Vertical);
    FightWatch watch;
    watch.health = before.health;
    EXPECT_TRUE(runner.RunUntil([&] {
        watch.Sample(*player);
        return player->ComboSteps() == 0 && !FightWatch::IsComboTag(watch.lastTag);
    }, 60 * 8)) << "the combo never ended";
    int comboBlows = 0;
    for (const auto& b : watch.blows) comboBlows += b.inCombo;
    std::printf("3 joins: %d combo moves, %d blows in them\n", watch.comboMoves, comboBlows);
    EXPECT_EQ(watch.comboMoves, 3);
    EXPECT_EQ(comboBlows, 3);
}

// Level 1 from launch, as a new player who taps and then only watches: the player faces its enemy and
// strikes nothing, and lives past a minute; once a join is made (the bot takes over), the blows land.
TEST_F(FightBlows, OnLevelOneTheWaitingPlayerOutlivesAMinuteAndStrikesOnlyAfterTheFirstJoin) {
    ZoneTrigger::ResetEnemyCount();
    runner.loop().RunBootHooks();
    ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
    touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    ASSERT_TRUE(runner.RunUntil([] {
        auto* start = Menus::MenuStart::Existing();
        return start && start->State() == MorvalenTools::Menus::Menu::States::Shown;
    }, 60 * 20));
    touches->Now().Tap(0, {270, 480});
    ASSERT_TRUE(runner.RunUntil([&] {
        manager = tf::FindObjectOfType<CombatManager>();
        return manager && manager->CurrentZone();
    }, 60 * 20)) << "the tap did not start the run";
    player = manager->GetPlayer();
    ASSERT_TRUE(player);
    FightWatch watch;
    Watch(60, watch);
    EXPECT_FALSE(player->IsDead()) << "a player who only watches died within a minute";
    EXPECT_TRUE(watch.blows.empty()) << "the waiting player struck before any join";
    EXPECT_LT(player->CurrentHealth(), player->MaxHealth()) << "the enemy never attacked";
    std::printf("after 60 s of watching: health %.1f of %.1f\n", player->CurrentHealth(), player->MaxHealth());

    int joins = 0;
    manager->tilePuzzle->ConnectionValidated.Add([&](tf::Vector3, Game::Scripts::TilePuzzle::DragMode) { ++joins; });
    Game::InstallPuzzleBot(1);
    ASSERT_TRUE(runner.RunUntil([&] {
        watch.Sample(*player);
        return joins > 0;
    }, 60 * 10)) << "the bot made no join";
    EXPECT_TRUE(watch.blows.empty());
    ASSERT_TRUE(runner.RunUntil([&] {
        watch.Sample(*player);
        return !watch.blows.empty();
    }, 60 * 6)) << "the first join did not turn into a blow";
}

// Below 30 % of its health the player's bar pulses (bigger and redder, then back, frame after frame) and
// one warning thump sounds; the next blows add no second warning.
TEST_F(FightBlows, LowHealthPulsesThePlayersBarAndWarnsOnce) {
    StartArena();
    ASSERT_TRUE(runner.RunUntil([&] { return player->State() == PlayerState::Fighting; }, 60 * 20));
    int warnings = 0;
    const tf::EventToken token = Game::Scripts::Sound::GameSoundEvents::LowHealth().Add([&] { ++warnings; });
    auto* box = player->gameObject()->GetComponentInChildren<HitBox>();
    HealthBar* bar = player->healthBar.get();
    ASSERT_TRUE(box && bar);
    const tf::Vector3 rest = bar->transform()->localScale();
    // Blows of a tenth of the health, each once the last hit reaction is over.
    while (player->CurrentHealth() > 0.15f * player->maxHealth) {
        const float before = player->CurrentHealth();
        ASSERT_TRUE(runner.RunUntil([&] {
            if (!player->IsHitted() && !player->IsAttackingNow()) box->Hit({0, 0.1f, 0}, 0.1f * player->maxHealth, false, false);
            return player->CurrentHealth() < before;
        }, 60 * 5));
        EXPECT_EQ(bar->IsWarning(), player->CurrentHealth() < 0.3f * player->maxHealth - 1e-4f);
    }
    EXPECT_EQ(warnings, 1);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        runner.Frame();
        widest = std::max(widest, bar->transform()->localScale().x / rest.x);
    }
    EXPECT_GT(widest, 1.08f) << "the low bar does not pulse";
    Game::Scripts::Sound::GameSoundEvents::LowHealth().Remove(token);
}

// The defeat's end beat: the player falls while a finger drags a row; the puzzle stays under the finger
// until it lets go, then drops away (its camera rises out of it), and the defeat comes after.
TEST_F(FightBlows, ADefeatMidDragLetsTheDragEndBeforeThePuzzleDropsAway) {
    StartArena();
    ASSERT_TRUE(runner.RunUntil([&] { return player->State() == PlayerState::Fighting; }, 60 * 20));
    runner.RunFor(1.f);  // the puzzle is up
    auto* puzzle = manager->tilePuzzle.get();
    tf::Transform* camera = puzzle->overlayCamera->transform();
    ASSERT_NEAR(camera->position().y, 0, 0.01f);
    const tf::Vector3 at = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition({0, 0}));
    const tf::Vector2 p(at.x, at.y);
    touches->Now().Down(0, p);
    touches->After(1).Move(0, p + tf::Vector2(0, -12));
    touches->After(1).Move(0, p + tf::Vector2(0, -40));
    runner.RunFrames(4);
    ASSERT_NE(puzzle->CurrentDragMode(), Game::Scripts::TilePuzzle::DragMode::None);
    auto* box = player->gameObject()->GetComponentInChildren<HitBox>();
    ASSERT_TRUE(runner.RunUntil([&] {
        if (!player->IsAttackingNow()) box->Hit({0, 0.1f, 0}, player->maxHealth, true, false);
        return player->IsDead();
    }, 60));
    runner.RunFor(0.5f);
    EXPECT_NEAR(camera->position().y, 0, 0.01f) << "the puzzle left from under the finger";
    touches->Now().Up(0);
    runner.RunFor(1.f);
    EXPECT_NEAR(camera->position().y, Game::Scripts::TilePuzzle::TilePuzzle::kHiddenCameraY, 0.01f)
        << "the puzzle did not drop away once the finger let go";
}

// A defeat on the tutorial level replays it: the hint and the hand go with the fight, and the replayed
// start menu shows no trace of them.
TEST_F(FightBlows, NothingOfTheTutorialSurvivesADefeatAndTheReload) {
    ZoneTrigger::ResetEnemyCount();
    runner.loop().RunBootHooks();
    ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
    touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    auto startShown = [] {
        auto* start = Menus::MenuStart::Existing();
        return start && start->State() == MorvalenTools::Menus::Menu::States::Shown;
    };
    ASSERT_TRUE(runner.RunUntil(startShown, 60 * 20));
    touches->Now().Tap(0, {270, 480});
    ASSERT_TRUE(runner.RunUntil([&] {
        manager = tf::FindObjectOfType<CombatManager>();
        return manager && manager->CurrentZone();
    }, 60 * 20));
    runner.RunFor(1.f);
    auto* ftue = Menus::MenuFTUE::Existing();
    ASSERT_TRUE(ftue);
    ASSERT_TRUE(ftue->Ftue1 && ftue->Ftue1->activeInHierarchy()) << "the first hint shows in the first fight";
    player = manager->GetPlayer();
    auto* box = player->gameObject()->GetComponentInChildren<HitBox>();
    ASSERT_TRUE(runner.RunUntil([&] {
        if (!player->IsDead()) box->Hit({0, 0.1f, 0}, player->maxHealth, true, false);
        return player->IsDead();
    }, 60));
    auto tutorialShows = [&] {
        auto* menu = Menus::MenuFTUE::Existing();
        const bool hint = menu && ((menu->Ftue1 && menu->Ftue1->activeInHierarchy()) ||
                                   (menu->Ftue2 && menu->Ftue2->activeInHierarchy()));
        auto* layer = MorvalenTools::Menus::Feedbacks::UiFeedback::Instance();
        auto* hand = layer ? layer->existingTutorialHand() : nullptr;
        return hint || (hand && hand->IsShowing());
    };
    runner.RunFor(1.9f);
    EXPECT_FALSE(tutorialShows()) << "the hint outlived the defeat";
    // Defeat menu, its button, the reload: the start menu of the same level again.
    Game::InstallPuzzleBot(1);
    ASSERT_TRUE(runner.RunUntil([&] { return startShown() && tf::FindObjectOfType<CombatManager>() != manager; }, 60 * 30));
    runner.RunFrames(2);
    EXPECT_FALSE(tutorialShows()) << "the replayed start menu shows the old tutorial";
}

}  // namespace
