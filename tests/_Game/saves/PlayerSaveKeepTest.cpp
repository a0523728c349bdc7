// What a save does with a file it cannot read, a link in its place and a file-size limit: the player's
// bytes are kept aside, the log never quotes a link's target, and a failed write does not end the game.
#include "_Game/saves/PlayerSave.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using MorvalenTools::Core::Save::DirectoryMode;
using MorvalenTools::Core::Save::FileConfiguration;
using tf::LogLevel;

class PlayerSaveKeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        tf::Application::SetPersistentDataPath(dir.path());
        save._version = 1;
        save.saveConfig = FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "", "player", "save"};
    }
    // The files of the data folder other than the save itself.
    std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "player.save") names.push_back(e.path().filename().string());
        return names;
    }

    tf::test::TempDir dir;
    tf::LogCapture log;
    PlayerSave save;
};

TEST_F(PlayerSaveKeepTest, AnUnreadableFileIsMovedAsideOnceBeforeTheFirstWrite) {
    const std::string future = R"({"_version":7,"format":"from a newer build" )";  // cut: not readable
    tf::test::WriteFile(dir.File("player.save"), future);
    EXPECT_FALSE(save.Load());
    EXPECT_TRUE(Others().empty()) << "nothing moves until a write would replace it";
    save.SetLevel(3);
    save.Save();
    save.Save();
    const std::vector<std::string> others = Others();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].rfind("player.save.unreadable-", 0), 0u) << others[0];
    EXPECT_EQ(tf::test::ReadFile(dir.File(others[0])), future);
    EXPECT_NE(tf::test::ReadFile(dir.File("player.save")).find("\"level\":3"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be read; it is kept as " + dir.File(others[0])), 1);

    // A second unreadable file the same day gets its own name; the first copy stays.
    tf::test::WriteFile(dir.File("player.save"), "garbage");
    EXPECT_FALSE(save.Load());
    save.Save();
    EXPECT_EQ(Others().size(), 2u);
    EXPECT_EQ(tf::test::ReadFile(dir.File(others[0])), future);

    // A missing file has nothing to keep.
    fs::remove(dir.File("player.save"));
    EXPECT_FALSE(save.Load());
    save.Save();
    EXPECT_EQ(Others().size(), 2u);
}

TEST_F(PlayerSaveKeepTest, ALinkIsReplacedAndItsTargetNeverQuoted) {
    tf::test::TempDir elsewhere;
    const std::string target = elsewhere.File("secret");
    tf::test::WriteFile(target, "\"TOPSECRET root:x:0:0");
    fs::create_symlink(target, dir.File("player.save"));
    EXPECT_FALSE(save.Load());
    save.Save();
    EXPECT_FALSE(fs::is_symlink(dir.File("player.save")));
    EXPECT_EQ(tf::test::ReadFile(target), "\"TOPSECRET root:x:0:0");
    EXPECT_TRUE(Others().empty()) << "a link is not the player's bytes";
    ASSERT_FALSE(log.entries().empty());
    for (const tf::LogEntry& e : log.entries()) {
        EXPECT_EQ(e.text.find("TOPSECRET"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("root:"), std::string::npos) << e.text;
    }
}

TEST_F(PlayerSaveKeepTest, AFileSizeLimitFailsTheWriteWithItsReasonAndTheGameGoesOn) {
    save.Save();
    const std::string before = tf::test::ReadFile(dir.File("player.save"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;  // smaller than any save line
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    save.SetLevel(9);
    save.Save();  // without SIGXFSZ ignored, the process would end here
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "File too large"), 1);
    EXPECT_EQ(tf::test::ReadFile(dir.File("player.save")), before) << "a failed write leaves the old file";
    save.Save();
    EXPECT_NE(tf::test::ReadFile(dir.File("player.save")).find("\"level\":9"), std::string::npos);
}

}  // namespace
