// The environment and level tools are the source of the committed level content: run again into a
// scratch folder they must write exactly the files that are committed, byte for byte (so a hand edit
// of a generated file, or a tool change whose output was not committed, shows up here).
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string SourceDir() { return fs::path(tf::test::SourceContentDir()).parent_path().string(); }

bool HavePython() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

int RunInSource(const std::string& command) { return std::system(("cd '" + SourceDir() + "' && " + command + " >/dev/null").c_str()); }

// Every file below `generated`, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& generated) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(generated))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), generated).string());
    return files;
}

void ExpectSameAsCommitted(const fs::path& generated, const std::vector<std::string>& files) {
    const fs::path content = tf::test::SourceContentDir();
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(fs::exists(content / f)) << "written by the tool but not committed";
        EXPECT_TRUE(tf::test::ReadFile((generated / f).string()) == tf::test::ReadFile((content / f).string()))
            << "differs from the tool's output: rerun the tool and commit what it writes";
    }
}

TEST(ContentTools, TheEnvironmentToolRewritesTheCommittedModelsAndPrefabs) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    tf::test::TempDir out;
    ASSERT_EQ(RunInSource("python3 tools/environment/make_environment.py --root '" + out.path() + "'"), 0);
    std::vector<std::string> files = FilesBelow(out.path());
    EXPECT_GT(files.size(), 20u);
    ExpectSameAsCommitted(out.path(), files);

    // and nothing is left over from models the tool no longer makes
    for (const char* folder : {"Art/Environment", "Prefabs/Environment"})
        for (const std::string& f : FilesBelow(fs::path(tf::test::SourceContentDir()) / folder))
            EXPECT_TRUE(fs::exists(fs::path(out.path()) / folder / f)) << folder << "/" << f << " is not the tool's";
}

TEST(ContentTools, TheLevelToolRewritesTheCommittedLevels) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    tf::test::TempDir out;
    const std::string settings = tf::test::SourceContentDir() + "/Resources/BuildSettings.json";
    ASSERT_EQ(RunInSource("python3 tools/levels/make_levels.py --root '" + out.path() + "' --build-settings '" +
                          settings + "'"), 0);
    std::vector<std::string> files = FilesBelow(out.path());
    for (const char* f : {"Scenes/Level01.scene.json", "Scenes/Level12.scene.json", "Data/Levels/Level12.json",
                          "Data/Puzzle/Level12.json", "Data/Levels/LevelSequence.json", "Resources/BuildSettings.json"})
        EXPECT_TRUE(fs::exists(fs::path(out.path()) / f)) << f << " not written";
    ExpectSameAsCommitted(out.path(), files);
}

}  // namespace
