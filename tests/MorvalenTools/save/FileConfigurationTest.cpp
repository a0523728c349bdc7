/*
 * Checks how a FileConfiguration turns its directory mode, directory, name and extension into a
 * path, how it splits a full path back into those parts, and how numbered file names are chosen.
 * Each test gets its own temporary folder as the persistent data path, so relative configurations
 * resolve there and the search for a free name sees only the files the test wrote.
 */
#include "MorvalenTools/save/FileConfiguration.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace MorvalenTools::Core::Save {
namespace {

class FileConfigurationTest : public ::testing::Test {
protected:
    // The persistent data path is global, so it is pointed at the new folder before each test.
    void SetUp() override { tf::Application::SetPersistentDataPath(dir.path()); }
    tf::test::TempDir dir;
};

TEST_F(FileConfigurationTest, ResolvesPathsByDirectoryMode) {
    using M = DirectoryMode;
    struct Case {
        FileConfiguration config;
        std::string expected;
    };
    const std::string data = dir.path();
    // Relative directories are joined to the data path, but an absolute one replaces it even in
    // relative mode. An empty directory in FullPath mode adds no leading slash.
    const Case cases[] = {
        {FileConfiguration{}, data + "/mySave.save"},
        {FileConfiguration{M::RelativeToPersistentDataPath, "a/b", "player", "save"}, data + "/a/b/player.save"},
        {FileConfiguration{M::RelativeToPersistentDataPath, "/elsewhere", "p", "json"}, "/elsewhere/p.json"},
        {FileConfiguration{M::FullPath, "/srv/saves", "user", "save"}, "/srv/saves/user.save"},
        {FileConfiguration{M::FullPath, "", "user", "save"}, "user.save"},
        {FileConfiguration{"/srv/saves/user.backup.save"}, "/srv/saves/user.backup.save"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.config.GetFilePath(), c.expected) << c.expected;
    EXPECT_EQ(FileConfiguration{}.fileDirectory(), data);
}

TEST_F(FileConfigurationTest, FullPathConstructorSplitsThePath) {
    FileConfiguration c("/srv/saves/user.backup.save");
    EXPECT_EQ(c.directoryMode, DirectoryMode::FullPath);
    EXPECT_EQ(c.directory, "/srv/saves");
    // The extension starts at the last dot, so "user.backup" keeps its inner dot. A path without
    // slash or dot leaves directory and extension empty.
    EXPECT_EQ(c.fileName, "user.backup");
    EXPECT_EQ(c.fileExtension, "save");
    FileConfiguration bare("notes");
    EXPECT_EQ(bare.directory, "");
    EXPECT_EQ(bare.fileName, "notes");
    EXPECT_EQ(bare.fileExtension, "");
}

TEST_F(FileConfigurationTest, IterationNames) {
    struct Case {
        int iteration;
        const char* expected;
    };
    // Iterations up to 1 keep the plain name. From 2 on the number is padded to four digits, and a
    // longer one such as 12345 is not cut.
    const Case cases[] = {{-1, "run"}, {0, "run"}, {1, "run"}, {2, "run_0002"}, {37, "run_0037"}, {12345, "run_12345"}};
    for (const Case& c : cases) EXPECT_EQ(FileConfiguration::GetFileIterationName("run", c.iteration), c.expected);
}

TEST_F(FileConfigurationTest, CreateIterationFromFindsTheFirstFreeFile) {
    FileConfiguration base{DirectoryMode::RelativeToPersistentDataPath, "", "run", "save"};
    // An iteration of -1 asks for a search on disk, so each call depends on the files present at
    // that moment.
    auto next = [&] { return FileConfiguration::CreateIterationFrom(base, -1); };

    FileConfiguration first = next();
    EXPECT_EQ(first.directoryMode, DirectoryMode::FullPath);
    EXPECT_EQ(first.directory, dir.path());
    EXPECT_EQ(first.GetFilePath(), dir.File("run.save"));

    tf::test::WriteFile(dir.File("run.save"), "{}");
    EXPECT_EQ(next().GetFilePath(), dir.File("run_0002.save"));  // iteration 1 names the unnumbered file too
    tf::test::WriteFile(dir.File("run_0002.save"), "{}");
    EXPECT_EQ(next().GetFilePath(), dir.File("run_0003.save"));

    // An explicit iteration is used as given, although run_0003.save is still free.
    EXPECT_EQ(FileConfiguration::CreateIterationFrom(base, 7).GetFilePath(), dir.File("run_0007.save"));
}

}  // namespace
}  // namespace MorvalenTools::Core::Save
