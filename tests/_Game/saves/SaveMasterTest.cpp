// The game's saves as the engine starts them: the SaveMaster settings asset is loaded before the first
// scene with the authored PlayerSave and UserSave assets, and LoadAll reads their files.
#include "MorvalenTools/save/ScriptableSaveData.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/ShowSaves.h"
#include "_Game/saves/UserSave.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tf::LogLevel;

// The engine is started by each test calling Start() and not by SetUp, so a test can first put
// save files in the folder. The runner sits in a pointer so that a test can end one run and begin
// another over the same files. It is declared last and therefore destroyed first, while the log
// capture and the folder still exist.
class SaveMasterTest : public ::testing::Test {
protected:
    // Boots the engine but reads no save file; that waits for LoadAll. A failed ASSERT here only
    // leaves this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE. For a second run,
    // reset the runner first: make_unique builds the new one before the assignment destroys the
    // old.
    void Start() {
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = dir.path()});
        runner->loop().RunBootHooks();
        ASSERT_NE(SaveMaster::GetSave<PlayerSave>(), nullptr) << "the SaveMaster asset lists no PlayerSave";
        ASSERT_NE(SaveMaster::GetSave<UserSave>(), nullptr) << "the SaveMaster asset lists no UserSave";
    }
    std::string Read(const std::string& name) const { return tf::test::ReadFile(dir.File(name)); }
    void Write(const std::string& name, const std::string& text) const { tf::test::WriteFile(dir.File(name), text); }

    tf::test::TempDir dir;
    tf::LogCapture log;
    std::unique_ptr<tf::EngineRunner> runner;
};

TEST_F(SaveMasterTest, ListsTheAuthoredSavesInLoadOrderWithDistinctFiles) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto& saves = SaveMaster::Saves();
    ASSERT_EQ(saves.size(), 2u);
    PlayerSave* player = SaveMaster::GetSave<PlayerSave>();
    UserSave* user = SaveMaster::GetSave<UserSave>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(user, nullptr);
    // GetSave hands out the very objects held in the list, so a change made through its pointer is
    // a change to the live save.
    EXPECT_EQ(saves[0].get(), player);
    EXPECT_EQ(saves[1].get(), user);
    // Only the exact class matches.
    EXPECT_EQ(SaveMaster::GetSave<MorvalenTools::Core::Save::SaveData>(), nullptr);
    EXPECT_EQ(SaveMaster::GetSave<MorvalenTools::Core::Save::ScriptableSaveData>(), nullptr);

    SaveMaster::LoadAll();
    // Two saves with the same path would overwrite each other's file.
    EXPECT_NE(player->saveFileConfig().GetFilePath(), user->saveFileConfig().GetFilePath());
    EXPECT_EQ(fs::path(player->saveFileConfig().GetFilePath()).parent_path(), fs::path(dir.path()));
    EXPECT_EQ(fs::path(user->saveFileConfig().GetFilePath()).parent_path(), fs::path(dir.path()));
    // Loading writes no save (the boot's version check keeps its preferences file beside them).
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_EQ(e.path().filename(), "PlayerPrefs.json");
    // A missing file is the normal first run, so LoadAll must report neither a warning nor an
    // error for it.
    EXPECT_EQ(log.Count(tf::LogLevel::Warning) + log.Count(tf::LogLevel::Error), 0);
}

TEST_F(SaveMasterTest, FirstRunWritesTheExactDefaultFiles) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SaveMaster::LoadAll();
    PlayerSave* player = SaveMaster::GetSave<PlayerSave>();
    UserSave* user = SaveMaster::GetSave<UserSave>();
    EXPECT_EQ(player->Level(), 0);
    EXPECT_EQ(user->SessionCount, 0);

    user->SessionCount++;
    user->LastTimePlayed.Set(std::chrono::system_clock::now());
    user->Save();
    player->SetLastWeaponIndexInGroup(0);
    player->Save();

    // The whole text is compared, so a field that is added, renamed or moved breaks this. The
    // seenWeapons types come in the order 0, 1, 2, 5, 4, 3 and are not sorted.
    EXPECT_EQ(Read("player.save"),
              R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"","fileName":"player","fileExtension":"save"},"level":0,)"
              R"("seenWeapons":[{"type":0,"list":[false,false,false]},{"type":1,"list":[false,false,false]},{"type":2,"list":[false,false,false]},)"
              R"({"type":5,"list":[false,false,false]},{"type":4,"list":[false,false,false]},{"type":3,"list":[false,false,false]}],"lastWeaponIndexInGroup":0})");
    // The clock gives a different date on each run, so the expected text takes it from the save
    // object; the rest is fixed.
    EXPECT_EQ(Read("user.save"),
              R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"","fileName":"user","fileExtension":"save"},"SessionCount":1,)"
              R"("LastTimePlayed":{"sDate":")" + user->LastTimePlayed.sDate +
                  R"("},"GameOptions":{"IsSoundMuted":false,"IsMusicMuted":false,"HapticsEnabled":true,"Language":"","ReducedMotion":false,"HighContrastSeams":false,"LargerText":false}})");
}

TEST_F(SaveMasterTest, ABadFileResetsOnlyItsOwnSave) {
    // This file has neither a version nor a saveConfig, and the two fields it does hold must still
    // load.
    Write("player.save", R"({"level":6,"lastWeaponIndexInGroup":1})");
    // The text breaks off inside the word true, after a complete SessionCount of 4.
    Write("user.save", R"({"SessionCount":4,"GameOptions":{"IsSoundMuted":tr)");
    ASSERT_NO_FATAL_FAILURE(Start());
    SaveMaster::LoadAll();
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->Level(), 6);
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->LastWeaponIndexInGroup(), 1);
    UserSave* user = SaveMaster::GetSave<UserSave>();
    // The 4 stood before the break but is not kept: a file that fails to parse gives defaults
    // throughout, never a half-read save.
    EXPECT_EQ(user->SessionCount, 0);
    EXPECT_EQ(user->GameOptions, GameOptionData{});
    // Comparing the full list shows that the user file logs one error and the player file none.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Save] Error, fail to load file at " + dir.File("user.save")});

    user->SessionCount = 1;
    user->Save();
    // This is the same object as user. Setting 99 in memory first means the 1 checked below can
    // only have come from the file.
    UserSave* again = SaveMaster::GetSave<UserSave>();
    again->SessionCount = 99;
    EXPECT_TRUE(again->Load());
    EXPECT_EQ(again->SessionCount, 1);
}

TEST_F(SaveMasterTest, EachEngineRunStartsFromTheAuthoredAssets) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SaveMaster::LoadAll();
    SaveMaster::GetSave<PlayerSave>()->SetLevel(3);
    SaveMaster::GetSave<PlayerSave>()->Save();
    // Ending the run must also clear the static instance, or the next run would begin with level 3
    // still in memory.
    runner.reset();
    EXPECT_EQ(SaveMaster::Instance(), nullptr);

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->Level(), 0);  // the asset, before its file is read
    SaveMaster::LoadAll();
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->Level(), 3);
}

TEST_F(SaveMasterTest, ShowSavesPrintsWhereTheSavesLiveAndWhatTheyHold) {
    // Three different levels are in play: -4 in the file, 0 once read and 8 in the live object, so
    // each check below can tell which one it sees.
    Write("player.save", R"({"_version":1,"level":-4})");
    ASSERT_NO_FATAL_FAILURE(Start());
    SaveMaster::LoadAll();
    PlayerSave* player = SaveMaster::GetSave<PlayerSave>();
    player->SetLevel(8);  // in memory only: the front must not touch the live save

    std::ostringstream out;
    EXPECT_EQ(Game::ShowSaves(out), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("Saves folder: " + dir.path() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PlayerSave (Data/Saves/PlayerSave): " + dir.File("player.save") + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(  file:     {"_version":1,"level":-4})"), std::string::npos) << text;
    // The same file after loading: the level of -4 has become 0 and the fields it lacked are
    // filled in.
    EXPECT_NE(text.find(R"(  as read:  {"_version":1,"saveConfig":{"directoryMode":0,"directory":"","fileName":"player","fileExtension":"save"},"level":0,)"),
              std::string::npos) << text;
    EXPECT_NE(text.find("UserSave (Data/Saves/UserSave): " + dir.File("user.save") + "\n  no file yet"), std::string::npos)
        << text;
    // Had ShowSaves loaded into the live save, this would now be 0.
    EXPECT_EQ(player->Level(), 8);
    // Reporting on a save that has no file must not create one.
    EXPECT_FALSE(fs::exists(dir.File("user.save")));
}

TEST(SaveMasterMissingTest, WithoutTheAssetThereAreNoSaves) {
    tf::test::TempDir content;
    tf::test::TempDir data;
    tf::LogCapture log;
    // The content folder is empty, so the boot finds no SaveMaster asset to load.
    tf::EngineRunner runner(tf::EngineConfig{.dataPath = data.path(), .contentPath = content.path()});
    runner.loop().RunBootHooks();
    EXPECT_EQ(SaveMaster::Instance(), nullptr);
    EXPECT_TRUE(SaveMaster::Saves().empty());
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>(), nullptr);
    SaveMaster::LoadAll();
    // Instance, Saves, GetSave and LoadAll have all run by now, and together they log the error
    // once.
    EXPECT_EQ(log.Count(LogLevel::Error, "No SaveMaster"), 1);
    std::ostringstream out;
    // The result is 1 without a SaveMaster, against 0 when the saves could be shown.
    EXPECT_EQ(Game::ShowSaves(out), 1);
}

}  // namespace
