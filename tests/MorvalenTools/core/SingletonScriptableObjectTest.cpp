/*
 * Checks that settings objects are filled from JSON files when the engine's boot hooks run, and
 * not when Instance() is first called. The fixture writes the files into a temporary content
 * folder and points the engine configuration at it, so the files must be in place before a test
 * runs the hooks. A class's resource name selects the file, and the "$type" inside the file
 * selects the registered class to build. The result is then read through Instance(), which stays
 * null when there is no file or no resource name. Registrations last for one engine run, and the
 * next run reads the files again.
 */
#include "MorvalenTools/core/SingletonScriptableObject.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace MorvalenTools::Core::DesignPatterns {
namespace {

class LevelSettings : public SingletonScriptableObject<LevelSettings> {
public:
    static constexpr SingletonScriptableObjectAttribute Resource{"TestLevelSettings"};
    // The default differs from the 12 and the 3 in the files, so a test can tell a loaded value
    // from an untouched one.
    int levels = 1;
    int initializeCalls = 0;
    template <class V> void Fields(V& v) { v("levels", levels); }
    TF_VISIT_FIELDS
    void Initialize() override {
        // Counts the calls, so that a repeated load can be told from a single one.
        ++initializeCalls;
        SingletonScriptableObject::Initialize();
    }
};

// The resource name comes from the base class; only the subclass is registered.
class ThemeBase : public SingletonScriptableObject<ThemeBase> {
public:
    static constexpr SingletonScriptableObjectAttribute Resource{"TestTheme"};
    std::string colour;
    template <class V> void Fields(V& v) { v("colour", colour); }
    TF_VISIT_FIELDS
};
// Declares no resource name and inherits "TestTheme". The template argument is still ThemeBase, so
// the object is reached through ThemeBase::Instance().
class DarkTheme : public ThemeBase {};

// SetUp writes no file for this name.
class MissingSettings : public SingletonScriptableObject<MissingSettings> {
public:
    static constexpr SingletonScriptableObjectAttribute Resource{"TestNoSuchSettings"};
};

class NoResourceName : public SingletonScriptableObject<NoResourceName> {};

TF_REGISTER_TYPE(LevelSettings, "TestLevelSettings");
TF_REGISTER_TYPE(DarkTheme, "TestDarkTheme");
TF_REGISTER_TYPE(MissingSettings, "TestMissingSettings");
TF_REGISTER_TYPE(NoResourceName, "TestNoResourceName");

class SingletonScriptableObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(content.path()) / "Resources");
        tf::test::WriteFile(content.File("Resources/TestLevelSettings.json"),
                            R"({"$type":"TestLevelSettings","levels":12})");
        tf::test::WriteFile(content.File("Resources/TestTheme.json"), R"({"$type":"TestDarkTheme","colour":"night"})");
        config.contentPath = content.path();
    }
    tf::test::TempDir content;
    tf::EngineConfig config;
};

TEST_F(SingletonScriptableObjectTest, BootLoadsEveryRegisteredSettingsAssetByResourceName) {
    EXPECT_EQ(SingletonScriptableObjectBase::RESOURCES_FOLDER, "_Game/Resources/");
    tf::EngineRunner runner(config);
    EXPECT_EQ(LevelSettings::Instance(), nullptr);  // never loaded on demand
    // Opened before the boot hooks, so errors logged while loading are caught.
    tf::LogCapture log;
    runner.loop().RunBootHooks();
    ASSERT_NE(LevelSettings::Instance(), nullptr);
    EXPECT_EQ(LevelSettings::Instance()->levels, 12);
    EXPECT_EQ(LevelSettings::Instance()->initializeCalls, 1);
    ASSERT_NE(ThemeBase::Instance(), nullptr);  // through the base class's resource name
    // The "$type" in the file decided the class: the object is a DarkTheme, although it is asked
    // for as a ThemeBase.
    EXPECT_NE(dynamic_cast<DarkTheme*>(ThemeBase::Instance()), nullptr);
    EXPECT_EQ(ThemeBase::Instance()->colour, "night");
    EXPECT_EQ(MissingSettings::Instance(), nullptr);  // missing asset: unregistered, silently
    EXPECT_EQ(NoResourceName::Instance(), nullptr);
    EXPECT_TRUE(log.Texts(tf::LogLevel::Error).empty());

    SingletonScriptableObjectBase::LoadAll();  // again: nothing is initialised twice
    EXPECT_EQ(LevelSettings::Instance()->initializeCalls, 1);

    std::vector<std::string> names;
    for (const auto& e : SingletonScriptableObjectBase::Registered()) names.push_back(e.filename);
    // A class stays listed when its asset is missing, and loading twice does not list it twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "TestNoSuchSettings"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "TestTheme"), 1);
}

TEST_F(SingletonScriptableObjectTest, EachRunStartsUnregisteredAndReadsTheFilesAgain) {
    {
        tf::EngineRunner runner(config);
        runner.loop().RunBootHooks();
        ASSERT_NE(LevelSettings::Instance(), nullptr);
    }
    EXPECT_EQ(LevelSettings::Instance(), nullptr);
    // One file is changed and the other removed between the runs. Values kept from the first run
    // would show up as 12 levels and a theme that is not null.
    tf::test::WriteFile(content.File("Resources/TestLevelSettings.json"), R"({"$type":"TestLevelSettings","levels":3})");
    std::filesystem::remove(content.File("Resources/TestTheme.json"));
    tf::EngineRunner runner(config);
    runner.loop().RunBootHooks();
    ASSERT_NE(LevelSettings::Instance(), nullptr);
    EXPECT_EQ(LevelSettings::Instance()->levels, 3);
    EXPECT_EQ(ThemeBase::Instance(), nullptr);
}

}  // namespace
}  // namespace MorvalenTools::Core::DesignPatterns
