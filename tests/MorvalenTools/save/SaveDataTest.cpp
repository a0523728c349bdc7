/*
 * Exercises SaveData through a temporary folder: saving, loading, deleting, and what happens when
 * the file is absent, damaged or names another location. HookProbe records the hook calls,
 * LogCapture the messages, and the file itself is read back for comparison. A load that finds no
 * usable file returns false and resets the data, but it still runs the hooks before and after.
 */
#include "MorvalenTools/save/SafeFile.h"
#include "MorvalenTools/save/SaveData.h"
#include "MorvalenTools/save/ScriptableSaveData.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace MorvalenTools::Core::Save {
namespace {

namespace fs = std::filesystem;
using tf::LogLevel;

// Records the order in which Save and Load call the hooks.
class HookProbe : public ScriptableSaveData {
public:
    std::vector<std::string> calls;
    // Each hook notes its name before calling the base version, so the list shows the order of
    // entry and the normal behaviour is kept.
    void ResetData() override { calls.push_back("ResetData"); ScriptableSaveData::ResetData(); }
    void OnBeforeSave() override { calls.push_back("OnBeforeSave"); ScriptableSaveData::OnBeforeSave(); }
    void OnAfterSave() override { calls.push_back("OnAfterSave"); ScriptableSaveData::OnAfterSave(); }
    void OnBeforeLoad() override { calls.push_back("OnBeforeLoad"); ScriptableSaveData::OnBeforeLoad(); }
    void OnAfterLoad() override { calls.push_back("OnAfterLoad"); ScriptableSaveData::OnAfterLoad(); }
};

class SaveDataTest : public ::testing::Test {
protected:
    // The configuration has to be set before the first Save or Load, since both take their file
    // location from it. The slots folder is not created here; Save makes it when needed.
    void SetUp() override {
        tf::Application::SetPersistentDataPath(dir.path());
        save.saveConfig = FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "slots", "slot", "save"};
        save._version = 2;
    }
    std::string Path() const { return dir.File("slots/slot.save"); }
    tf::test::TempDir dir;
    tf::LogCapture log;
    HookProbe save;
};

TEST_F(SaveDataTest, SaveWritesEveryPersistedFieldToTheConfiguredFile) {
    save.currentLevel = 4;
    save.Save();
    // The whole text is compared, so the order of the fields and the lack of spaces are part of
    // the expectation. lastSaveDate is set by saving but is not written.
    EXPECT_EQ(tf::test::ReadFile(Path()),
              R"({"_version":2,"saveConfig":{"directoryMode":0,"directory":"slots","fileName":"slot","fileExtension":"save"},"currentLevel":4})");
    EXPECT_EQ(save.saveFileConfig(), save.saveConfig);
    EXPECT_EQ(save.calls, (std::vector<std::string>{"OnBeforeSave", "OnAfterSave"}));
    EXPECT_NE(save.lastSaveDate, std::chrono::system_clock::time_point{});
}

TEST_F(SaveDataTest, LoadReadsTheFileBack) {
    save.currentLevel = 6;
    save.Save();
    HookProbe other;
    // The second object must point at the same file. Its level differs from the saved one, so a
    // load that did nothing would be noticed.
    other.saveConfig = save.saveConfig;
    other.currentLevel = 1;
    EXPECT_TRUE(other.Load());
    EXPECT_EQ(other.currentLevel, 6);
    EXPECT_EQ(other._version, 2);
    EXPECT_EQ(other.calls, (std::vector<std::string>{"OnBeforeLoad", "OnAfterLoad"}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SaveDataTest, MissingFileResetsSilentlyAndWritesNothing) {
    save.currentLevel = 5;
    EXPECT_FALSE(save.Load());
    EXPECT_EQ(save.currentLevel, 0);
    // ResetData runs between the two load hooks, so OnAfterLoad sees the reset values. A missing
    // file is a normal first start and is not logged.
    EXPECT_EQ(save.calls, (std::vector<std::string>{"OnBeforeLoad", "ResetData", "OnAfterLoad"}));
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SaveDataTest, BadFileResetsWithTheLoadErrorAndTheNextSaveReplacesIt) {
    fs::create_directories(dir.File("slots"));
    // One file is empty and the other breaks off in the middle. The second already contains a
    // complete level of 8, yet the result is 0: nothing is taken from a file that does not parse.
    for (const char* text : {"", R"({"_version":2,"currentLevel":8,"saveCo)"}) {
        tf::test::WriteFile(Path(), text);
        save.currentLevel = 5;
        // The error list is compared as a whole, so messages from the previous pass have to go
        // first.
        log.Clear();
        EXPECT_FALSE(save.Load());
        EXPECT_EQ(save.currentLevel, 0);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Save] Error, fail to load file at " + Path()});
    }
    save.currentLevel = 3;
    save.Save();
    HookProbe reread;
    reread.saveConfig = save.saveConfig;
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.currentLevel, 3);
}

TEST_F(SaveDataTest, ASavedPathInTheFileCannotRedirectTheSave) {
    fs::create_directories(dir.File("slots"));
    tf::test::TempDir outside;
    // Doubled braces are literal braces for fmt; the single pair receives the outside folder.
    tf::test::WriteFile(Path(), fmt::format(
        R"({{"_version":2,"saveConfig":{{"directoryMode":1,"directory":"{}","fileName":"evil","fileExtension":"sh"}},"currentLevel":9}})",
        outside.path()));
    // The load succeeds and takes the level from the file, but the object keeps its own saveConfig
    // and a warning is logged.
    EXPECT_TRUE(save.Load());
    EXPECT_EQ(save.currentLevel, 9);
    EXPECT_EQ(log.Count(LogLevel::Warning, "names another save location"), 1);
    EXPECT_EQ(save.saveConfig.fileName, "slot");

    save.Save();
    EXPECT_TRUE(fs::is_empty(outside.path()));
    // Saving again also replaces the foreign location inside the file with the object's own.
    EXPECT_NE(tf::test::ReadFile(Path()).find(R"("fileName":"slot")"), std::string::npos);
    // The authored configuration wins even when code changes the in-memory copy later.
    save.saveConfig.directory = outside.path();
    save.Save();
    EXPECT_TRUE(fs::is_empty(outside.path()));
}

TEST_F(SaveDataTest, DeleteRemovesTheFile) {
    save.Save();
    ASSERT_TRUE(fs::exists(Path()));
    // Delete has to clear a leftover temporary file along with the save itself.
    tf::test::WriteFile(SafeFile::TempPathOf(Path()), "left by a crash");
    save.Delete();
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_FALSE(fs::exists(SafeFile::TempPathOf(Path())));
    // Deleting what does not exist is accepted without a message, both through the object and by
    // path.
    save.Delete();  // nothing to delete
    SaveData::DeleteFile(dir.File("never-written.save"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SaveDataTest, CreateTiesANewSaveToANamedFile) {
    auto created = SaveData::Create<ScriptableSaveData>("runtime");
    // The given name becomes the file name directly under the data path, with the extension
    // "save".
    EXPECT_EQ(created->saveFileConfig(),
              (FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "", "runtime", "save"}));
    EXPECT_EQ(created->saveFileConfig().GetFilePath(), dir.File("runtime.save"));
}

}  // namespace
}  // namespace MorvalenTools::Core::Save
