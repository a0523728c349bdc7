/*
 * Saves and loads a small record as JSON and as binary in a real temporary folder, and checks what
 * reaches the disk and the log. The fixture gives each test its own folder, installed as the
 * persistent data path, and a log capture. A test typically prepares files, calls the manager,
 * then compares the return value, the file text, the folder listing and the exact log lines. Log
 * comparisons often cover the whole list of a level, so tests clear the capture between steps that
 * would otherwise add up.
 */
#include "MorvalenTools/save/SerializationManager.h"
#include "MorvalenTools/save/FileConfiguration.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace MorvalenTools::Core::Save {
namespace {

namespace fs = std::filesystem;
using Mode = SerializationManager::ExistingFileResolveMode;
using tf::LogLevel;

// The in-class values are the known starting state: tests tell a field that was loaded from one
// left alone by comparing with level 3 and flags {true, false}.
struct Progress {
    int _version = 1;
    FileConfiguration saveConfig{DirectoryMode::RelativeToPersistentDataPath, "", "progress", "save"};
    int level = 3;
    std::vector<bool> flags{true, false};
    // One visitor list names the members for writing and for reading. The names become the JSON
    // keys and the call order is the member order in kProgressLine, so a change here must be made
    // there too.
    template <class V> void Fields(V& v) {
        v("_version", _version);
        v("saveConfig", saveConfig);
        v("level", level);
        v("flags", flags);
    }
};

// The exact text of a default Progress, compared as a whole: no spaces, and the directory mode
// written as the number 0 rather than by name.
constexpr const char* kProgressLine =
    R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"","fileName":"progress","fileExtension":"save"},"level":3,"flags":[true,false]})";

class SerializationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { tf::Application::SetPersistentDataPath(dir.path()); }
    std::string Read(const std::string& name) { return tf::test::ReadFile(dir.File(name)); }
    // Lists regular files at any depth, relative to the test folder; folders themselves are left
    // out. Sorting is needed because directory iteration has no fixed order and the tests compare
    // exact lists.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir.path()).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    tf::test::TempDir dir;
    tf::LogCapture log;
};

TEST_F(SerializationManagerTest, WritesOneCompactLineAndReplaces) {
    Progress p;
    ASSERT_TRUE(SerializationManager::SaveToJson(p, dir.File("progress.save"), Mode::Replace));
    EXPECT_EQ(Read("progress.save"), kProgressLine);
    p.level = 9;
    ASSERT_TRUE(SerializationManager::SaveToJson(p, dir.File("progress.save"), Mode::Replace));
    EXPECT_NE(Read("progress.save").find("\"level\":9"), std::string::npos);
    EXPECT_EQ(Files(), std::vector<std::string>{"progress.save"});  // no temporary left behind
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SerializationManagerTest, CreatesMissingFolders) {
    Progress p;
    // The relative folder is resolved against the path set in SetUp, so this lands at
    // profiles/main/p.save inside the temporary folder. Neither folder level exists before the
    // save.
    FileConfiguration nested{DirectoryMode::RelativeToPersistentDataPath, "profiles/main", "p", "save"};
    ASSERT_TRUE(SerializationManager::SaveToJson(p, nested.GetFilePath(), Mode::Replace));
    EXPECT_EQ(Read("profiles/main/p.save"), kProgressLine);
}

TEST_F(SerializationManagerTest, IncrementNamesTheNextFreeFile) {
    Progress p;
    const std::string path = dir.File("x.save");
    // The same path is passed each time: the first save finds it free and uses it unchanged, the
    // second moves on to _0001 and the third to _0002.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(SerializationManager::SaveToJson(p, path, Mode::Increment));
    EXPECT_EQ(Files(), (std::vector<std::string>{"x.save", "x_0001.save", "x_0002.save"}));

    // A counter is looked for in the file name only: a folder named like one stays the folder.
    fs::create_directories(dir.File("run_0041"));
    const std::string inFolder = dir.File("run_0041/save.save");
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(SerializationManager::SaveToJson(p, inFolder, Mode::Increment));
    EXPECT_TRUE(fs::exists(dir.File("run_0041/save_0001.save")));
    EXPECT_FALSE(fs::exists(dir.File("run_0042.save")));

    // A name with an underscore but no counter gets one appended.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(SerializationManager::SaveToJson(p, dir.File("my_file.save"), Mode::Increment));
    EXPECT_TRUE(fs::exists(dir.File("my_file_0001.save")));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SerializationManagerTest, IncrementStopsAfterAThousandTries) {
    tf::test::WriteFile(dir.File("a.save"), "old");
    // Together with a.save this occupies all the names up to a_1000.save, so the search can't find
    // a free one within its thousand tries.
    for (int i = 1; i <= 1000; ++i) tf::test::WriteFile(dir.File(fmt::format("a_{:04d}.save", i)), "old");
    Progress p;
    // Running out of names is not a failure: the save returns true, logs at Info level and
    // overwrites the last name tried.
    ASSERT_TRUE(SerializationManager::SaveToJson(p, dir.File("a.save"), Mode::Increment));
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"count OUT, more than 1000 file with same user name"});
    EXPECT_EQ(Read("a_1000.save"), kProgressLine);  // the 1000th candidate is kept
    EXPECT_EQ(Read("a_0999.save"), "old");
}

TEST_F(SerializationManagerTest, IgnoreAndUnknownModesRefuseTheSave) {
    Progress p;
    const std::string path = dir.File("p.save");
    // Nothing exists at the path, so there is no real conflict; these modes refuse the save all
    // the same. The value 7 stands for a mode the manager does not handle.
    for (Mode mode : {Mode::Ignore, static_cast<Mode>(7)}) {
        log.Clear();
        EXPECT_FALSE(SerializationManager::SaveToJson(p, path, mode));
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"[Save] Error, can not solve conflict with file path name " + path});
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_FALSE(SerializationManager::SaveToBinary(p, path, Mode::Ignore));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Save] Error, can not solve conflict with file path name " + path));
}

TEST_F(SerializationManagerTest, OverwriteKeepsFieldsWithoutMembers) {
    Progress p;
    p.saveConfig.directory = "authored";
    // The file has one known member, one that no field matches, and lacks the rest. Only level may
    // change, and the unmatched member must not be logged.
    tf::test::WriteFile(dir.File("p.save"), R"({"level":7,"removed":[1,2]})");
    ASSERT_TRUE(SerializationManager::OverwriteFromJson(p, dir.File("p.save")));
    EXPECT_EQ(p.level, 7);
    EXPECT_EQ(p.saveConfig.directory, "authored");
    EXPECT_EQ(p.flags, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SerializationManagerTest, MissingFileIsSilent) {
    Progress p;
    EXPECT_FALSE(SerializationManager::OverwriteFromJson(p, dir.File("none.save")));
    // A folder at the path is treated like a missing file: the load returns false without logging.
    fs::create_directories(dir.File("folder.save"));
    EXPECT_FALSE(SerializationManager::OverwriteFromJson(p, dir.File("folder.save")));
    EXPECT_EQ(SerializationManager::LoadFromJson<Progress>(dir.File("none.save")), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SerializationManagerTest, UnreadableFilesLogTheLoadErrorAndChangeNothing) {
    // Empty text, a cut-off object, roots that are not objects, trailing text and stray leading
    // bytes. Two of them contain a complete "level":7 before the broken part, so level staying 3
    // shows that no member is applied until the whole text has been accepted.
    const char* bad[] = {"", "{\"level\":7,\"_vers", "[1,2]", "\"text\"", "{\"level\":7}{", "\xff\xfe{}"};
    const std::string path = dir.File("p.save");
    for (const char* text : bad) {
        tf::test::WriteFile(path, text);
        Progress p;
        log.Clear();
        EXPECT_FALSE(SerializationManager::OverwriteFromJson(p, path)) << text;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Save] Error, fail to load file at " + path})
            << text;
        EXPECT_EQ(p.level, 3) << text;
        EXPECT_EQ(SerializationManager::LoadFromJson<Progress>(path), nullptr);
    }
}

TEST_F(SerializationManagerTest, MembersOfTheWrongKindAreReportedAndKept) {
    // One bad member does not spoil the load: it still returns true, level keeps 3 with a warning
    // naming it, and flags takes the file's three values in place of its two.
    tf::test::WriteFile(dir.File("p.save"), R"({"level":"seven","flags":[false,false,true]})");
    Progress p;
    ASSERT_TRUE(SerializationManager::OverwriteFromJson(p, dir.File("p.save")));
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.flags, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "level: expected an integer"), 1);
}

TEST_F(SerializationManagerTest, LoadFromJsonBuildsANewObject) {
    tf::test::WriteFile(dir.File("p.save"), R"({"level":12})");
    // The new object starts from the in-class values, so members absent from the file, such as
    // saveConfig, hold their defaults.
    auto p = SerializationManager::LoadFromJson<Progress>(dir.File("p.save"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->level, 12);
    EXPECT_EQ(p->saveConfig.fileName, "progress");
}

TEST_F(SerializationManagerTest, BinaryRoundTripAndErrors) {
    Progress p;
    // Both values differ from the defaults, including a negative number and another flag count, so
    // a load that read nothing could not pass.
    p.level = -40;
    p.flags = {false, true, true};
    const std::string path = dir.File("p.bin");
    ASSERT_TRUE(SerializationManager::SaveToBinary(p, path, Mode::Replace));
    auto back = SerializationManager::LoadFromBinary<Progress>(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level, -40);
    EXPECT_EQ(back->flags, p.flags);

    const std::string missing = dir.File("none.bin");
    // Unlike the JSON load, the binary load reports a missing file as an error.
    EXPECT_EQ(SerializationManager::LoadFromBinary<Progress>(missing), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Save] Error, can not load from path " + missing});

    log.Clear();
    // A file that exists but cannot be decoded gets a different message from a missing one.
    tf::test::WriteFile(path, "TFB1\x09\x0b");
    EXPECT_EQ(SerializationManager::LoadFromBinary<Progress>(path), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Save] Error, fail to load file at " + path});
}

TEST_F(SerializationManagerTest, AFailedWriteKeepsTheOldFileAndTheNextSaveSucceeds) {
    Progress p;
    const std::string path = dir.File("p.save");
    ASSERT_TRUE(SerializationManager::SaveToJson(p, path, Mode::Replace));

    // The storage refuses the bytes (as a full disk does): the old file stays whole.
    p.level = 4;
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // Only the soft limit is lowered, so it can be raised again without privileges. Sixteen bytes
    // is far less than the JSON line needs.
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    bool saved = SerializationManager::SaveToJson(p, path, Mode::Replace);
    // The limit covers the whole process, so it is lifted before any check runs or another file is
    // written, and before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Count(LogLevel::Error, "[Save] Error, fail to write file at " + path), 1);
    EXPECT_EQ(Read("p.save"), kProgressLine);
    EXPECT_EQ(Files(), std::vector<std::string>{"p.save"});

    // A folder that cannot be made (a file stands in its way) fails the same way.
    tf::test::WriteFile(dir.File("blocked"), "");
    log.Clear();
    EXPECT_FALSE(SerializationManager::SaveToJson(p, dir.File("blocked/p.save"), Mode::Replace));
    EXPECT_EQ(log.Count(LogLevel::Error, "[Save] Error, fail to write file at " + dir.File("blocked/p.save")), 1);
    // Saving there again and again is reported once, not at every save.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SerializationManager::SaveToJson(p, dir.File("blocked/p.save"), Mode::Replace));
    // The log was not cleared after the first refusal, so the count spans four failed saves and
    // must still be one.
    EXPECT_EQ(log.Count(LogLevel::Error, "fail to write file at"), 1);

    // The earlier failures must not block this path: level 4, refused before, is now written.
    EXPECT_TRUE(SerializationManager::SaveToJson(p, path, Mode::Replace));
    EXPECT_NE(Read("p.save").find("\"level\":4"), std::string::npos);
}

TEST_F(SerializationManagerTest, ALinkAtTheTemporaryNameIsNotFollowed) {
    tf::test::TempDir outside;
    const std::string victim = outside.File("victim.txt");
    tf::test::WriteFile(victim, "keep me");
    const std::string path = dir.File("p.save");
    // The link sits at the name the save uses for its temporary file. Writing through it would
    // replace the text in the other folder.
    fs::create_symlink(victim, path + ".tmp");
    Progress p;
    ASSERT_TRUE(SerializationManager::SaveToJson(p, path, Mode::Replace));
    EXPECT_EQ(tf::test::ReadFile(victim), "keep me");
    EXPECT_EQ(Read("p.save"), kProgressLine);
    // Renaming the link itself into place would leave a link here, so the result must be a regular
    // file.
    EXPECT_FALSE(fs::is_symlink(path));
}

}  // namespace
}  // namespace MorvalenTools::Core::Save
