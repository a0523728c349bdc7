// The levels as the bot plays them from launch, through the real touch path: at full skill it wins the
// first levels one after the other, each within a margin of its measured time; a clumsy bot's level
// always ends, won or lost, and the game goes on to the next attempt. Driven headless from the start
// scene (build index 0), judged by the log a player's session writes and by the save.
#include "MorvalenTools/loader/LoaderManager.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/combat/CombatManager.h"
#include "_Game/combat/Enemy.h"
#include "_Game/combat/Player.h"
#include "_Game/combat/ZoneTrigger.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <set>
#include <string>

namespace {

using MorvalenTools::LoaderManager::LoaderManager;

class LevelRun : public ::testing::Test {
protected:
    // `saved`: the levels already won in the save the game starts from.
    void Launch(std::uint32_t seed, float skill, int saved = 0) {
        runner.reset();
        log.Clear();
        dir = std::make_unique<tf::test::TempDir>();  // a fresh save each launch
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.seed = seed, .dataPath = dir->path()});
        Game::Scripts::Combat::ZoneTrigger::ResetEnemyCount();
        runner->loop().RunBootHooks();
        if (saved > 0) {
            SaveMaster::LoadAll();
            SaveMaster::GetSave<PlayerSave>()->SetLevel(saved);
            SaveMaster::GetSave<PlayerSave>()->Save();
        }
        ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
        Game::InstallPuzzleBot(seed)->SetSkill(skill);
    }
    int Logged(std::string_view text) const { return log.Count(tf::LogLevel::Info, text); }
    int Ends() const { return Logged("[Combat] Victory") + Logged("[Combat] Defeat"); }
    // Frames until `text` has been logged `times` times, or -1 past the budget.
    int FramesUntil(std::string_view text, int times, int budget) {
        const int before = runner->framesRun();
        if (!runner->RunUntil([&] { return Logged(text) >= times; }, budget)) return -1;
        return runner->framesRun() - before;
    }
    static std::string ActiveLevelId() {
        LoaderManager* loader = LoaderManager::Instance();
        auto* level = loader ? loader->ActiveContent() : nullptr;
        return level && level->GetContentData() ? level->GetContentData()->Id() : std::string();
    }

    // A level at skill 0.2 ends well within this (the longest of 100 measured attempts: 3917 frames).
    static constexpr int kCap = 6000;

    std::unique_ptr<tf::test::TempDir> dir;
    tf::LogCapture log;
    std::unique_ptr<tf::EngineRunner> runner;
};

TEST_F(LevelRun, AtFullSkillTheBotWinsTheFirstThreeLevelsInOrder) {
    // Frames from the first touch to the victory, measured with seed 1 by scripts/levels.sh (890, 1392
    // and 2057), with half as much again as a margin.
    struct Level {
        const char* id;
        int budget;
    };
    const Level levels[] = {{"Level01", 1350}, {"Level02", 2100}, {"Level03", 3100}};
    Launch(1, 1.f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(levels[i].id);
        ASSERT_GE(FramesUntil("Start playing", i + 1, 600), 0) << "the start menu was never tapped";
        EXPECT_EQ(ActiveLevelId(), levels[i].id);
        const int frames = FramesUntil("[Combat] Victory", i + 1, levels[i].budget);
        std::printf("%s won at full skill in %d frames\n", levels[i].id, frames);
        ASSERT_GE(frames, 0) << "not won within " << levels[i].budget << " frames";
        EXPECT_EQ(Logged("[Combat] Defeat"), 0);
    }
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 3);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0) << log.Texts(tf::LogLevel::Error)[0];
}

TEST_F(LevelRun, AtLowSkillEveryLevelRunEndsAndTheGameReloads) {
    // Level 4, where a clumsy bot mostly loses: a defeat must end the run as surely as a victory.
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Launch(seed, 0.2f, 3);
        ASSERT_GE(FramesUntil("Start playing", 1, 600), 0);
        EXPECT_EQ(ActiveLevelId(), "Level04");
        const int before = runner->framesRun();
        ASSERT_TRUE(runner->RunUntil([&] { return Ends() >= 1; }, kCap)) << "the level never ended";
        const int won = Logged("[Combat] Victory");
        std::printf("seed %u, skill 0.2: level 4 %s in %d frames\n", seed, won ? "won" : "lost", runner->framesRun() - before);
        // Won or lost, the level is unloaded and the next attempt waits for its touch.
        ASSERT_GE(FramesUntil("Ready to play", 2, 600), 0);
        EXPECT_EQ(Logged("Unload levels"), 1);
        EXPECT_EQ(ActiveLevelId(), won ? "Level05" : "Level04");
        EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 3 + won);
        ASSERT_GE(FramesUntil("Start playing", 2, 600), 0) << "the next attempt was never started";
    }
}

// The browser fetches later pictures and levels after the start menu: a level or a picture needed before
// its files have landed is waited for while the game runs on, then comes with its picture.
TEST_F(LevelRun, ALevelOrAPictureStillOnItsWayIsWaitedForThenShown) {
    Launch(1, 1.f);
    ASSERT_GE(FramesUntil("Start playing", 1, 600), 0);
    const std::string level2 = "Scenes/Level02.scene.json";
    tf::AssetDatabase::ExpectLater({level2});

    // Level 1 won: level 2 waits behind the loading screen, then loads.
    ASSERT_GE(FramesUntil("[Combat] Victory", 1, 1350), 0);
    ASSERT_GE(FramesUntil("Level 2 is still on its way", 1, 900), 0);
    runner->RunFrames(60);
    EXPECT_EQ(Logged("Ready to play"), 1);
    tf::AssetDatabase::Arrived({level2});
    ASSERT_GE(FramesUntil("Ready to play", 2, 600), 0);
    EXPECT_EQ(ActiveLevelId(), "Level02");

    // Every weapon not dealt yet is still on its way: the next picture waits for its own, and the fight
    // goes on without a deal.
    std::set<std::string> dealtSoFar;
    for (const std::string& l : log.Texts(tf::LogLevel::Info))
        if (l.rfind("[TilePuzzle] dealt ", 0) == 0) dealtSoFar.insert(l.substr(19, l.find(' ', 19) - 19));
    std::vector<std::string> weapons;
    for (const auto& e : std::filesystem::directory_iterator(tf::AssetDatabase::ContentRoot() + "/Data/Weapons"))
        if (!dealtSoFar.count(e.path().stem().string())) weapons.push_back("Data/Weapons/" + e.path().filename().string());
    tf::AssetDatabase::ExpectLater(weapons);
    const int dealt = Logged("[TilePuzzle] dealt");
    ASSERT_GE(FramesUntil("[TilePuzzle] waiting for", 1, 2100), 0) << "level 2 never dealt a second picture";
    std::string waited;
    for (const std::string& l : log.Texts(tf::LogLevel::Info))
        if (l.rfind("[TilePuzzle] waiting for ", 0) == 0) waited = l.substr(25, l.find(' ', 25) - 25);
    runner->RunFrames(120);
    EXPECT_EQ(Logged("[TilePuzzle] dealt"), dealt);
    EXPECT_EQ(Logged("[Combat] Defeat"), 0);
    tf::AssetDatabase::Arrived(weapons);
    ASSERT_GE(FramesUntil("[TilePuzzle] dealt", dealt + 1, 10), 0) << "not dealt once its picture landed";
    auto* manager = tf::FindObjectOfType<Game::Scripts::Combat::CombatManager>();
    ASSERT_NE(manager, nullptr);
    const auto* weapon = manager->tilePuzzle->WeaponData();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->assetPath(), waited);
    EXPECT_NE(weapon->texture.get(), nullptr) << "dealt without its picture";
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0) << log.Texts(tf::LogLevel::Error)[0];
}

// The last kill saves the next level at once (on disk, before any menu); the victory menu follows 2 s of
// game time later.
TEST_F(LevelRun, AWonLevelIsSavedAtOnceAndItsVictoryMenuShowsTwoSecondsLater) {
    Launch(1, 1.f);
    ASSERT_TRUE(runner->RunUntil([] { return SaveMaster::GetSave<PlayerSave>()->Level() == 1; }, 1800));
    const float savedAt = tf::Time::time();
    EXPECT_EQ(Logged("[Combat] Victory"), 0);
    std::ifstream file(dir->path() + "/player.save");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"level\":1"), std::string::npos) << text.str();
    ASSERT_TRUE(runner->RunUntil([&] { return Logged("[Combat] Victory") == 1; }, 300));
    EXPECT_NEAR(tf::Time::time() - savedAt, 2.f, 0.05f);
}

// On the tutorial level the player waits in its first fight, striking nothing, until the first join.
TEST_F(LevelRun, TheTutorialPlayerWaitsForTheFirstJoinBeforeItStrikes) {
    using namespace Game::Scripts::Combat;
    Launch(1, 1.f);
    // Looked up, not Instance(): that would make one in the start scene.
    CombatManager* manager = nullptr;
    ASSERT_TRUE(runner->RunUntil([&] {
        manager = tf::FindObjectOfType<CombatManager>();
        return manager && manager->CurrentZone();
    }, 1200));
    Player* player = manager->GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsWaitingForPuzzle());
    bool joined = false;
    manager->tilePuzzle->ConnectionValidated.Add([&](tf::Vector3, Game::Scripts::TilePuzzle::DragMode) { joined = true; });
    const auto untouched = [&] {
        for (const auto& enemy : manager->CurrentZone()->Enemies())
            if (enemy && enemy->CurrentHealth() < enemy->MaxHealth()) return false;
        return true;
    };
    ASSERT_TRUE(runner->RunUntil([&] {
        if (!joined) {
            EXPECT_TRUE(untouched()) << "the waiting player struck before the first join";
        }
        return joined;
    }, 1200));
    EXPECT_FALSE(player->IsWaitingForPuzzle());
}

}  // namespace
