// The game from launch, as a player meets it: the splash, the loading screen, level 1 with its label and
// tutorial, the start menu waiting for the first touch; a won level saved and followed by the next one;
// a saved level far past the authored ones; a level whose scene is missing. Driven headless frame by
// frame from the start scene (build index 0) with scripted touches.
#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/loader/LoaderManager.h"
#include "MorvalenTools/loader/SceneData.h"
#include "MorvalenTools/loader/sequence/LevelSequence.h"
#include "_Game/Menus/MenuFTUE.h"
#include "_Game/Menus/MenuProgression.h"
#include "_Game/Menus/MenuOptions.h"
#include "_Game/Menus/MenuStart.h"
#include "engine/app/FrameGovernor.h"
#include "engine/audio/AudioClip.h"
#include "_Game/level/BasicSceneLevel.h"
#include "_Game/level/LevelDebug.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkSettings.h"
#include "framework/SceneLoadingScreen.h"
#include "framework/SplashScreen.h"
#include "engine/ui/RectTransform.h"
#include "framework/handlers/GameLoadHandler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using MorvalenFramework::FrameworkSettings;
using MorvalenFramework::SceneLoadingScreen;
using MorvalenFramework::SplashScreen;
using MorvalenTools::LoaderManager::ContentData;
using MorvalenTools::LoaderManager::LoaderManager;
using MorvalenTools::LoaderManager::SceneData;
using State = MorvalenTools::Menus::Menu::States;

// Follows the game by the lines it logs. The log is captured from before the boot and not cleared,
// so each count is a total since the test began. SetUp boots the engine but loads no scene: a test
// can still write a save before it calls Launch.
class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }

    // The runner comes first because the boot hooks run on its loop. Input takes over the touch
    // source, and the raw pointer kept here is for scripting it.
    void Boot() {
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = dir.path()});
        runner->loop().RunBootHooks();
        touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    }
    // A failed ASSERT leaves this helper and not the test that called it.
    void Launch() { ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr); }
    // The text may be a fragment of a line: the tests also look for pieces of an event's fields.
    int Logged(std::string_view text) const { return log.Count(tf::LogLevel::Info, text); }
    // Waits for a total, not for a new line: after one load has logged its line, the next load is
    // awaited with times = 2. Gives false when the frames run out first.
    bool RunUntilLogged(std::string_view text, int times = 1, int frames = 1200) {
        return runner->RunUntil([&] { return Logged(text) >= times; }, frames);
    }
    // Scripts the press and a later release but runs no frame itself, so the caller must run some
    // before the tap has any effect. The point is worked out from the screen size, as this fixture
    // leaves the size to the config's default.
    void Tap() {
        const tf::Vector2 centre(static_cast<float>(tf::Screen::width()) / 2, static_cast<float>(tf::Screen::height()) / 2);
        touches->Now().Down(0, centre);
        touches->After(2).Up(0, centre);
    }
    // Empty when there is no loader, no active content or no data, so a comparison with a level's
    // name fails cleanly instead of crashing.
    static std::string ActiveLevelId() {
        LoaderManager* loader = LoaderManager::Instance();
        ContentData* data = loader && loader->ActiveContent() ? loader->ActiveContent()->GetContentData() : nullptr;
        return data ? data->Id() : std::string();
    }
    static std::string LevelLabel() {
        auto* menu = Menus::MenuProgression::Existing();
        return menu && menu->levelText ? menu->levelText->text() : std::string();
    }
    // The index counts from zero and goes through the sequence, so it may lie past the last
    // authored level. The result is the sequence's own entry, not a copy: a change made through it
    // is what the loader sees. Null if the entry is not a SceneData.
    static SceneData* LevelData(int index) {
        return dynamic_cast<SceneData*>(FrameworkSettings::SceneSettings()->LevelSequence()->GetLevel(index));
    }

    // Declared before the runner, and so destroyed after it: the data folder and the log capture
    // are still there while the engine shuts down.
    tf::test::TempDir dir;
    tf::LogCapture log;
    std::unique_ptr<tf::EngineRunner> runner;
    tf::ScriptedTouches* touches = nullptr;
};

TEST_F(LevelFlow, LaunchShowsTheSplashThenLoadsLevelOneAndWaitsForTheFirstTouch) {
    Launch();
    runner->RunFrames(3);
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_TRUE(SplashScreen::Instance()->_splash->activeInHierarchy());
    EXPECT_EQ(Logged("Game Load"), 0);  // the splash holds the main sequence for a second
    // Three frames and 0.8 s come to about 0.85 s at 60 frames a second, still inside the splash's
    // one second.
    runner->RunFor(0.8f);
    EXPECT_TRUE(SplashScreen::Instance()->_splash->activeInHierarchy());
    EXPECT_EQ(ActiveLevelId(), "Level01") << "the level loads while the splash shows";
    // A tight limit instead of the usual 1200 frames: the main sequence has to go on soon after
    // the splash's second is over.
    ASSERT_TRUE(RunUntilLogged("Game Load", 1, 80));
    EXPECT_GE(tf::Time::time(), 1.f);
    EXPECT_NE(SceneLoadingScreen::Instance(), nullptr);
    EXPECT_TRUE(SceneLoadingScreen::Instance()->gameObject()->activeInHierarchy());
    EXPECT_EQ(SceneLoadingScreen::Instance()->_progressBar->fillAmount(), 1.f) << "the bar shows where the load got to";
    EXPECT_EQ(Logged("Level Loaded"), 1) << "nothing is left to wait for";
    runner->Frame();  // the splash goes at the end of the frame that started the load
    EXPECT_EQ(SplashScreen::Instance(), nullptr);

    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    // The log is filtered down to these exact texts in the order they came, and the two lists are
    // compared whole, so a missing, repeated or swapped step fails.
    const std::vector<std::string> steps = {"[FRAMEWORK] Initialise Framework...", "App start", "Game Load", "Level Loaded",
                                            "Ready to play"};
    std::vector<std::string> seen;
    for (const auto& e : log.entries())
        for (const auto& s : steps)
            if (e.text == s) seen.push_back(e.text);
    EXPECT_EQ(seen, steps);
    EXPECT_EQ(ActiveLevelId(), "Level01");
    EXPECT_EQ(LevelLabel(), "Level 1");
    ASSERT_NE(Menus::MenuFTUE::Existing(), nullptr);
    EXPECT_TRUE(Menus::MenuFTUE::Existing()->IsShownOrAlmost());  // level 0 is the tutorial
    EXPECT_FALSE(SceneLoadingScreen::Instance()->gameObject()->activeInHierarchy());
    auto* level = dynamic_cast<Game::BasicSceneLevel*>(LoaderManager::Instance()->ActiveContent());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->TilePuzzle()->Grid().Width(), 2);  // the first picture is dealt, 2 x 2
    EXPECT_EQ(SaveMaster::GetSave<UserSave>()->SessionCount, 1);

    // The line "Ready to play" can come before the menu is fully shown, so its state is awaited
    // separately.
    ASSERT_TRUE(runner->RunUntil([] { return Menus::MenuStart::Existing() && Menus::MenuStart::Existing()->State() == State::Shown; }, 120));
    runner->RunFor(3);  // nothing starts by itself
    EXPECT_EQ(Logged("Start playing"), 0);
    // The message after << is evaluated only when the check fails, so taking the first error never
    // reads an empty list.
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0) << log.Texts(tf::LogLevel::Error)[0];
}

// The level reads and decodes what it needs behind the title card: a player who taps the moment the
// start menu shows meets no sound decoded and no file read (a font, a picture, a template) as it plays.
TEST_F(LevelFlow, TheSoundsAndPicturesAreReadBehindTheTitleCardAndNoneDuringTheLevel) {
    Launch();
    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    EXPECT_FALSE(tf::AudioClip::DecodeOnePending()) << "every loaded sound is decoded while the title card shows";
    // Read before the tap, so a sound decoded in answer to the tap itself would show as a
    // difference.
    const std::uint64_t decoded = tf::AudioClip::decodeCount();
    Tap();
    runner->Frame();
    // Read one frame after the tap, so the comparison covers the files read from the second frame
    // on.
    const std::uint64_t files = tf::AssetDatabase::filesLoaded();
    runner->RunFor(12);  // the run, the banner, the tutorial's hand and its sounds
    // Without this the two counts below would also hold for a level that never started.
    EXPECT_GT(Logged("Start playing"), 0);
    EXPECT_EQ(tf::AudioClip::decodeCount(), decoded) << "no sound is decoded once the level plays";
    EXPECT_EQ(tf::AssetDatabase::filesLoaded(), files) << "no asset is read once the level plays";
}

TEST_F(LevelFlow, OnlyATouchAfterReadyToPlayStartsTheLevel) {
    Launch();
    ASSERT_TRUE(RunUntilLogged("Level Loaded"));
    Tap();  // during the curtain: too early
    // Lets the early press and release both play out now; left in the script, they could reach the
    // menu once it is ready and start the level.
    runner->RunFrames(4);
    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    runner->RunFor(1);
    EXPECT_EQ(Logged("Start playing"), 0);
    EXPECT_EQ(Logged("progression_started"), 0);
    EXPECT_EQ(runner->platform().restingRate(), tf::FrameGovernor::kRestingRate) << "the waiting start menu rests";

    Tap();
    runner->RunFrames(4);
    EXPECT_EQ(Logged("Start playing"), 1);
    EXPECT_EQ(runner->platform().restingRate(), 0) << "the run is paced at the full rate again";
    // The event carries the level's index from zero, so the level labelled "Level 1" is reported
    // as "0".
    EXPECT_EQ(Logged("\"progression_started\", \"fields\": {\"level\": \"0\"}"), 1);
    runner->RunFor(1);
    // The menu must be gone before the next tap, which then checks that a touch during play does
    // not start the level again.
    EXPECT_EQ(Menus::MenuStart::Existing()->State(), State::Hidden);
    Tap();  // later touches belong to the game
    runner->RunFrames(4);
    EXPECT_EQ(Logged("Start playing"), 1);
}

TEST_F(LevelFlow, AWonLevelIsSavedAndTheNextOneIsLoadedInItsPlace) {
    Launch();
    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    // Won without a tap, so "Start playing" has not been logged yet; the count at the end of the
    // test relies on that.
    Game::LevelDebug::WinLevel();
    // The save holds the index of the level to play next: winning index 0 stores 1, which is
    // Level02. It is checked before another frame runs, so the win itself has to write it.
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 1);
    // Reads the file from disk, since the value in memory could be right without having been
    // written.
    EXPECT_NE(tf::test::ReadFile(SaveMaster::GetSave<PlayerSave>()->saveFileConfig().GetFilePath()).find("\"level\":1"),
              std::string::npos);
    ASSERT_TRUE(RunUntilLogged("Ready to play", 2));
    EXPECT_EQ(Logged("Unload levels"), 1);
    EXPECT_EQ(ActiveLevelId(), "Level02");
    // The won level's scene must be unloaded, not just covered by the new one; the loader's list
    // of a single level below checks the same from its side.
    EXPECT_EQ(tf::SceneManager::GetSceneByName("Level01"), nullptr);
    EXPECT_EQ(LevelLabel(), "Level 2");
    EXPECT_FALSE(Menus::MenuFTUE::Existing()->IsShownOrAlmost());
    EXPECT_EQ(LoaderManager::Instance()->GetAllLoadedLevelData().size(), 1u);

    // Reloaded before its first touch: only the new level starts, once.
    Game::LevelDebug::LoseLevel();
    ASSERT_TRUE(RunUntilLogged("Ready to play", 3));
    EXPECT_EQ(ActiveLevelId(), "Level02");
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 1);
    Tap();
    runner->RunFrames(4);
    // A total over three loads and one tap: 1 means that neither the won level nor the one
    // reloaded before its touch ever started.
    EXPECT_EQ(Logged("Start playing"), 1);
    EXPECT_EQ(Logged("\"level\": \"1\""), 1);
}

TEST_F(LevelFlow, ASavedLevelPastTheAuthoredOnesPlaysWhatTheSequenceGives) {
    // The save is written before Launch because the launch picks the level from it.
    SaveMaster::LoadAll();
    SaveMaster::GetSave<PlayerSave>()->SetLevel(14);
    SaveMaster::GetSave<PlayerSave>()->Save();
    Launch();
    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    // Twelve levels, looping from the fifth: 14 -> 4 + (14 - 12) mod 8 = position 6.
    EXPECT_EQ(ActiveLevelId(), LevelData(14)->Id());
    // The check above would still pass if the sequence itself gave the wrong level, so the name is
    // pinned here too: position 6 counted from zero is Level07.
    EXPECT_EQ(ActiveLevelId(), "Level07");
    // The label counts on past the authored levels instead of looping: index 14 shows as 15.
    EXPECT_EQ(LevelLabel(), "Level 15");
    EXPECT_FALSE(Menus::MenuFTUE::Existing() && Menus::MenuFTUE::Existing()->IsShownOrAlmost());
}

TEST_F(LevelFlow, AMissingLevelSceneFallsBackToTheFirstLevel) {
    Launch();
    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    SceneData* second = LevelData(1);
    const int authored = second->_sceneReference.sceneBuildIndex;
    // No scene has this build index, so loading the second level fails and the first one is used.
    // The error names it "Level 2" because it counts from one.
    second->_sceneReference.sceneBuildIndex = 999;
    Game::LevelDebug::WinLevel();
    ASSERT_TRUE(RunUntilLogged("Ready to play", 2));
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "Level 2 cannot be loaded"), 1);
    EXPECT_EQ(ActiveLevelId(), "Level01");
    // Put back because the entry belongs to the shared sequence, not to this test.
    second->_sceneReference.sceneBuildIndex = authored;
}

TEST_F(LevelFlow, WithNoLevelToLoadTheLoadingScreenSaysSoAndTheGameRunsOn) {
    Launch();
    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    SceneData* first = LevelData(0);
    SceneData* second = LevelData(1);
    const int a = first->_sceneReference.sceneBuildIndex, b = second->_sceneReference.sceneBuildIndex;
    // Breaks the next level and also the first one, which is the fallback, so nothing is left to
    // load.
    first->_sceneReference.sceneBuildIndex = second->_sceneReference.sceneBuildIndex = -3;
    Game::LevelDebug::WinLevel();
    // Runs for a fixed time, because the line that usually ends the wait must not come.
    runner->RunFor(3);
    EXPECT_EQ(Logged("Ready to play"), 1);
    // At least one error for the second level and one for the fallback to the first.
    EXPECT_GE(log.Count(tf::LogLevel::Error, "cannot be loaded"), 2);
    SceneLoadingScreen* loading = SceneLoadingScreen::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->gameObject()->activeInHierarchy());
    EXPECT_EQ(loading->_infoTxt->text(), MorvalenFramework::GameLoadHandler::CANNOT_LOAD_INFO);
    const int before = runner->framesRun();
    runner->RunFrames(10);  // frames keep coming: nothing hangs
    EXPECT_EQ(runner->framesRun(), before + 10);
    first->_sceneReference.sceneBuildIndex = a;
    second->_sceneReference.sceneBuildIndex = b;
}

// Does not use the LevelFlow fixture: the panel is attached before the boot hooks run, and the
// fixture's SetUp would have run them already.
TEST(LevelDebugSection, TheDebugPanelWinsTheLevelAndGoesToAnyLevel) {
    tf::test::TempDir dir;
    tf::EngineRunner runner(tf::EngineConfig{.dataPath = dir.path()});
    tf::DebugPanel& panel = tf::DebugPanel::Attach(runner.loop());
    runner.loop().RunBootHooks();
    tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    tf::LogCapture log;
    ASSERT_NE(tf::FileSceneSource::LoadStartScene(), nullptr);
    // Here too n is a total since the capture began, so every reload asks for one more than the
    // last.
    auto ready = [&](int n) { return runner.RunUntil([&] { return log.Count(tf::LogLevel::Info, "Ready to play") >= n; }, 1200); };
    ASSERT_TRUE(ready(1));
    panel.SetOpen(true);
    ASSERT_TRUE(panel.Press("Level", "Win level"));
    ASSERT_TRUE(ready(2));
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 1);
    ASSERT_TRUE(panel.Press("Level", "Lose level"));
    ASSERT_TRUE(ready(3));
    // A lost level replays the same index: the save stays at the 1 that the win stored.
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 1);
    Game::LevelDebug::GoToLevel(-5);  // a negative level is the first one
    ASSERT_TRUE(ready(4));
    EXPECT_EQ(SaveMaster::GetSave<PlayerSave>()->level, 0);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0);
}

}  // namespace

namespace {

// The gear on the start screen opens the options over it; the run waits for a tap on the screen itself.
TEST_F(LevelFlow, TheGearOnTheStartScreenOpensTheOptionsWithoutStartingTheRun) {
    Launch();
    ASSERT_TRUE(RunUntilLogged("Ready to play"));
    ASSERT_TRUE(runner->RunUntil([] { return Menus::MenuStart::Existing()->State() == State::Shown; }, 120));
    tf::GameObject* gear = tf::GameObject::Find("OptionsButton");
    ASSERT_NE(gear, nullptr);
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the button: (100,
    // 40) and (160, 80) give (130, 60). The result is used as a touch position as it is.
    auto c = tf::RectTransform::Of(gear)->GetWorldCorners();
    const tf::Vector2 at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    touches->Now().Down(0, at);
    touches->After(2).Up(0, at);
    ASSERT_TRUE(runner->RunUntil([] { return Menus::MenuOptions::Existing() && Menus::MenuOptions::Existing()->State() == State::Shown; }, 120));
    runner->RunFor(1);
    EXPECT_EQ(Logged("Start playing"), 0);
    // The options open over the start menu, which stays shown beneath them and must not take their
    // touches.
    EXPECT_EQ(Menus::MenuStart::Existing()->State(), State::Shown);

    touches->Now().Tap(0, {1, 1});  // on the dimmed screen around the panel: still no start
    runner->RunFrames(4);
    EXPECT_EQ(Logged("Start playing"), 0);

    auto* close = Menus::MenuOptions::Existing()->_closeButton->gameObject();
    auto d = tf::RectTransform::Of(close)->GetWorldCorners();
    touches->Now().Tap(0, {(d[0].x + d[2].x) / 2, (d[0].y + d[2].y) / 2});
    ASSERT_TRUE(runner->RunUntil([] { return Menus::MenuOptions::Existing()->State() == State::Hidden; }, 120));
    EXPECT_EQ(Logged("Start playing"), 0);
    // Shows that the zero counts above came from the options holding the touches back, and not
    // from a start screen that had stopped responding.
    Tap();
    runner->RunFrames(4);
    EXPECT_EQ(Logged("Start playing"), 1) << "the start screen itself starts the level";
}

}  // namespace
