// Start-up: the framework settings as the engine reads them, which start-up modules a soft-launch build
// loads, reloading modules, the services started once, the event system guarantee, and the main
// sequence started at once when the start scene has no splash.
#include "engine/app/EngineRunner.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "framework/AppStarter.h"
#include "framework/EventSystemChecker.h"
#include "framework/FrameworkSequence.h"
#include "framework/FrameworkSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace MorvalenFramework;

TEST(FrameworkSettings, AreReadAsTheEngineWantsThem) {
    tf::EngineRunner runner;
    // The boot hooks load the settings asset, so they must run before Instance() is asked for.
    runner.loop().RunBootHooks();
    FrameworkSettings* settings = FrameworkSettings::Instance();
    ASSERT_NE(settings, nullptr) << "Resources/MorvalenFrameworkSettings is loaded at boot";
    ASSERT_NE(FrameworkSettings::SceneSettings(), nullptr);
    EXPECT_NE(FrameworkSettings::SceneSettings()->LevelSequence(), nullptr);
    EXPECT_NE(FrameworkSettings::StarterModuleConfig(), nullptr);
    EXPECT_NE(FrameworkSettings::AnalyticsSettings(), nullptr);
    struct Case {
        TargetFramerate rate;
        ScreenSleepTimeout sleep;
        int fps, sleepCode;
    };
    // Both fields differ between the two cases, so a getter that returned a constant would fail
    // one of them. The sleep codes are negative because they name modes and are not a number of
    // seconds.
    for (const Case& c : {Case{TargetFramerate::Fps60, ScreenSleepTimeout::NeverSleep, 60, -1},
                          Case{TargetFramerate::Fps30, ScreenSleepTimeout::SystemSettings, 30, -2}}) {
        // Written to the shared instance and read back through the static getters, which shows
        // that they follow the current settings instead of a value kept from boot.
        settings->targetFramerate = c.rate;
        settings->screenSleepMode = c.sleep;
        EXPECT_EQ(FrameworkSettings::TargetFrameRate(), c.fps);
        EXPECT_EQ(FrameworkSettings::ScreenSleepMode(), c.sleepCode);
    }
}

TEST(AppStartConfig, ASoftLaunchBuildLoadsAllAndSoftLaunchModules) {
    struct Case {
        int activation;
        bool include, loaded;
    };
    // The table amounts to this: a module loads when its activation is exactly 1 or contains the
    // bit 4, and it is included. So 5 (4 + 1), 12 (8 + 4) and 31 load, but 3 (2 + 1) does not: 1
    // counts as a whole value, not as a bit. Exclusion overrides a matching activation.
    const Case cases[] = {{1, true, true},  {4, true, true},  {5, true, true},   {12, true, true},
                          {3, true, false}, {2, true, false}, {8, true, false},  {16, true, false},
                          {1, false, false}, {4, false, false}, {31, true, true}};
    for (const Case& c : cases) {
        AppStartConfig::Module module;
        module._include = c.include;
        module._buildTypeActivation = c.activation;
        EXPECT_EQ(module.ShouldBeEnabled(BuildType::SoftLaunch), c.loaded) << c.activation << (c.include ? "" : " excluded");
    }
    EXPECT_EQ(AppStartConfig::CurrentBuildType, BuildType::SoftLaunch);
}

class ModulesTest : public ::testing::Test {
protected:
    // The prefab file is written before the engine is created on that content folder, so the path
    // that Config gives its modules can be resolved.
    void SetUp() override {
        std::filesystem::create_directories(content.File("Prefabs"));
        tf::test::WriteFile(content.File("Prefabs/Module.prefab.json"), R"({"name": "Module"})");
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = data.path(), .contentPath = content.path()});
        runner->loop().RunBootHooks();
    }
    // Builds one module for each activation, all from the same prefab. The instances share a name,
    // so the tests tell them apart by their position in the list.
    std::unique_ptr<AppStartConfig> Config(std::initializer_list<int> activations) {
        auto config = std::make_unique<AppStartConfig>();
        for (int a : activations) {
            AppStartConfig::Module m;
            m._prefab.SetPath("Prefabs/Module");
            m._buildTypeActivation = a;
            config->_modules.push_back(m);
        }
        return config;
    }
    // Counts root objects over all loaded scenes, so a module is found whichever scene holds it.
    // The comparison adds 1 or 0 to the sum.
    static int Modules() {
        int n = 0;
        for (tf::Scene* scene : tf::SceneManager::AllScenes())
            for (tf::GameObject* root : scene->GetRootGameObjects()) n += root->name() == "Module(Clone)";
        return n;
    }
    // Declared before the runner, and so destroyed after it: the engine shuts down while the
    // folders it was given still exist.
    tf::test::TempDir content, data;
    std::unique_ptr<tf::EngineRunner> runner;
};

TEST_F(ModulesTest, LoadingAgainReplacesTheModulesAndUnloadingNeedsALoad) {
    // Nothing has been loaded yet, so there is nothing to unload and the call returns false.
    EXPECT_FALSE(AppStarter::UnloadModules());
    // Activations 1 and 4 match a soft-launch build and 2 does not, hence two instances. Loaded()
    // is indexed by position in the config, so the skipped module leaves a null at 1 instead of
    // moving the third one up.
    AppStarter::LoadModules(*Config({1, 2, 4}));
    EXPECT_EQ(Modules(), 2);
    ASSERT_NE(AppStarter::Modules(), nullptr);
    EXPECT_NE(AppStarter::Modules()->Loaded(0), nullptr);
    EXPECT_EQ(AppStarter::Modules()->Loaded(1), nullptr);  // Development only
    tf::GameObject* first = AppStarter::Modules()->Loaded(0);
    AppStarter::LoadModules(*Config({4}));
    runner->Frame();  // destruction completes at the end of the frame
    EXPECT_EQ(Modules(), 1);
    // The old module is only compared by address, never used, as it is destroyed by now. Its
    // replacement was created before that destruction completed, so the two cannot have shared an
    // address.
    EXPECT_NE(AppStarter::Modules()->Loaded(0), first);
    EXPECT_TRUE(AppStarter::UnloadModules());
    runner->Frame();
    EXPECT_EQ(Modules(), 0);
}

TEST(AppStarter, WithoutASplashTheMainSequenceStartsOnTheFirstFrameAndServicesStartOnce) {
    tf::test::TempDir data;
    tf::EngineRunner runner(tf::EngineConfig{.dataPath = data.path()});
    tf::LogCapture log;
    runner.loop().RunBootHooks();
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info, "[FRAMEWORK] Initialise Framework..."));
    EXPECT_TRUE(AppStarter::PlayerContext().FromStartScene);
    // Moves the rate away from the configured one, so the 60 checked below must have been set by
    // the start-up itself.
    tf::Application::SetTargetFrameRate(-1);
    tf::GameObject::Create("AppStarter")->AddComponent<AppStarter>();
    runner.Frame();
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "App start"), 1);  // no splash: the sequence ran at once
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "Game Load"), 1);
    EXPECT_TRUE(AppStarter::AreServicesLoaded);
    EXPECT_EQ(tf::Application::targetFrameRate(), 60);
    EXPECT_EQ(tf::Screen::sleepTimeout(), tf::SleepTimeout::NeverSleep);
    ASSERT_NE(tf::EventSystem::current(), nullptr);  // made by the checker
    EXPECT_EQ(tf::EventSystem::current()->gameObject()->name(), EventSystemChecker::EVENT_SYSTEM_NAME);
    EXPECT_EQ(FrameworkSequence::LastSequence()->Name(), "MainSequence");  // waits for its level

    // A second start-up in the same run starts no services and stalls at the app start.
    tf::GameObject::Create("AppStarter")->AddComponent<AppStarter>();
    runner.Frame();
    // The counts cover both start-ups, since the log capture spans the whole test. "Game Load"
    // still being 1 shows that the second sequence stopped before that step.
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "Services are already loaded"), 1);
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "Do not use twice per session, aborting..."), 1);
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "Game Load"), 1);
    // An event system exists already, so another check must leave it as the only one.
    EventSystemChecker::Check();
    EXPECT_EQ(tf::FindObjectsOfType<tf::EventSystem>().size(), 1u);
}

// The framework runs what the game registered: services once per process, saves on every start-up.
TEST(AppStarter, RunsTheGamesStartUpWorkServicesOnceSavesEachTime) {
    // Static, so that the lambdas below can use both without capturing anything. Statics keep
    // their contents if the test runs again in the same process, which is why both are set afresh
    // here.
    static AppStarter::StartUpWork game;
    static std::vector<std::string> calls;
    game = AppStarter::GetStartUpWork();
    ASSERT_NE(game.startServices, nullptr) << "the game registers its start-up work";
    ASSERT_NE(game.loadSaves, nullptr);
    calls.clear();
    // Puts the game's own work back on every way out, including the early return of a failed
    // ASSERT. Declared before the runner, it does so only after the engine is gone.
    struct Restore {
        ~Restore() { AppStarter::SetStartUpWork(game); }
    } restore;
    // Each wrapper notes its call and then forwards to the game's function, so start-up still does
    // its real work while the order is recorded.
    AppStarter::SetStartUpWork({.startServices = [] { calls.push_back("services"); game.startServices(); },
                                .loadSaves = [] { calls.push_back("saves"); game.loadSaves(); }});
    tf::test::TempDir data;
    tf::EngineRunner runner(tf::EngineConfig{.dataPath = data.path()});
    runner.loop().RunBootHooks();
    for (int i = 0; i < 2; ++i) {
        tf::GameObject::Create("AppStarter")->AddComponent<AppStarter>();
        runner.Frame();
    }
    // The first starter runs services and then saves, the second saves alone. The exact list
    // checks the order as well as the counts.
    EXPECT_EQ(calls, (std::vector<std::string>{"services", "saves", "saves"}));
}

}  // namespace
