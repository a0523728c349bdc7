// Analytics as it leaves the device: the events file the local SDK writes, the level texts, the
// frame-rate statistics, and the user tracker's reaction to focus and pause.
#include "MorvalenTools/sdk/PublisherSdk.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "_Game/services/AnalyticsService.h"
#include "_Game/services/UserTracker.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using MorvalenTools::Sdk::PublisherSdk;

TEST(AnalyticsService, LevelTextsAndTheReloadTapEvent) {
    tf::EngineRunner runner;
    runner.loop().RunBootHooks();
    PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    ASSERT_NE(save, nullptr);
    // The stored level counts from 0 and the text from 1, padded to four digits: 41 becomes 0042.
    const std::pair<int, const char*> levels[] = {{0, "0001"}, {41, "0042"}, {9998, "9999"}};
    for (const auto& [level, text] : levels) {
        save->level = level;
        EXPECT_EQ(AnalyticsService::LevelAsString(), text);
    }
    save->level = 2;
    tf::LogCapture log;
    // Starts the level clock that the reload event and GetLevelDuration read below.
    AnalyticsService::OnLevelStart();
    runner.RunFor(1.5f);
    AnalyticsService::DictionnaryEventExample(true);
    const std::string lines = tf::test::ReadFile(PublisherSdk::EventsFile());
    // The progression event carries the stored level as it is, 2, while the reload event for the
    // same level says 0003.
    EXPECT_NE(lines.find(R"({"event": "progression_started", "fields": {"level": "2"})"), std::string::npos) << lines;
    EXPECT_NE(lines.find(R"({"event": "custom_reload_tap", "fields": {"round_index": "0003", "level_id": "0003", )"
                         R"("reload_time": "1.50", "reload_result": "True"}, "time": )"),
              std::string::npos)
        << lines;
    // The log shows the same fields as the event in the file, in the same order, as one message.
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info,
                             "DICT EVENT : custom_reload_tap\n(round_index, 0003)\n(level_id, 0003)\n(reload_time, 1.50)\n"
                             "(reload_result, True)\n"));
    // The tolerance leaves room for about one frame, 1/60 s or roughly 0.017 s.
    EXPECT_NEAR(AnalyticsService::GetLevelDuration(), 1.5f, 0.02f);
}

TEST(AnalyticsService, FrameRateStatisticsAndTheirTenSecondEvent) {
    tf::EngineRunner runner;
    runner.loop().RunBootHooks();
    AnalyticsService::StartRegisterFps();
    ASSERT_TRUE(AnalyticsService::IsRegisteringFps);
    // Sending with no samples must not divide by zero: the average is 0. The minimum of 300 and
    // the maximum of 0 are starting values, which a first sample of 60 replaces both of.
    AnalyticsService::SendFps();
    EXPECT_EQ(AnalyticsService::AverageFps(), 0);
    EXPECT_EQ(AnalyticsService::MinFps(), 300);
    EXPECT_EQ(AnalyticsService::MaxFps(), 0);

    // Slightly more than ten seconds, so that the ten-second event falls inside the run.
    runner.RunFor(10.05f);  // the counter publishes 60 once a second
    const std::string lines = tf::test::ReadFile(PublisherSdk::EventsFile());
    // The pattern ends after the first digit of the maximum, so 60 and 61 both match.
    EXPECT_NE(lines.find(R"({"event": "fps_performance", "fields": {"average": "60", "min": "60", "max": "6)"),
              std::string::npos)
        << lines;

    // Restarting clears the figures; the cap keeps the first 500 samples.
    AnalyticsService::StartRegisterFps();
    // Fills the cap exactly with 250 samples of 30 and 250 of 31.
    for (int i = 0; i < 500; ++i) AnalyticsService::RegisterFps(30 + i % 2);
    // Both values lie outside the range so far, so the minimum or maximum would move if either
    // were still counted.
    AnalyticsService::RegisterFps(1);
    AnalyticsService::RegisterFps(200);
    EXPECT_EQ(AnalyticsService::SampleCount(), 500u);
    EXPECT_EQ(AnalyticsService::MinFps(), 30);
    EXPECT_EQ(AnalyticsService::MaxFps(), 31);
    AnalyticsService::SendFps();
    // The mean is 15250 / 500 = 30.5, reported as the whole number 30.
    EXPECT_EQ(AnalyticsService::AverageFps(), 30);
    AnalyticsService::StopRegisterFps();
    EXPECT_FALSE(AnalyticsService::IsRegisteringFps);
}

TEST(AnalyticsService, TheEventsFileRollsOverAtItsSize) {
    tf::EngineRunner runner;
    const std::string rolled = tf::Application::persistentDataPath() + "/" + PublisherSdk::ROLLED_FILE_NAME;
    // Enough events for the file to roll over three times: the device never holds more than two files.
    const std::string padding(200, 'x');
    // An event line is longer than 250 bytes, 200 of them padding, so this many events write more
    // than three times the size limit.
    const int events = static_cast<int>(3 * PublisherSdk::MAX_FILE_BYTES / 250);
    for (int i = 0; i < events; ++i) PublisherSdk::DesignEvent("roll_test", {{"i", std::to_string(i)}, {"pad", padding}});
    namespace fs = std::filesystem;
    EXPECT_LE(fs::file_size(PublisherSdk::EventsFile()), PublisherSdk::MAX_FILE_BYTES);
    ASSERT_TRUE(fs::exists(rolled));
    EXPECT_LE(fs::file_size(rolled), PublisherSdk::MAX_FILE_BYTES);
    // The newest event is the last line of the current file, and nothing was cut mid-line.
    const std::string lines = tf::test::ReadFile(PublisherSdk::EventsFile());
    // The closing quote is part of the search, so a longer number that merely begins with these
    // digits does not match.
    EXPECT_NE(lines.find("\"i\": \"" + std::to_string(events - 1) + "\""), std::string::npos);
    EXPECT_EQ(lines.back(), '\n');
    // rfind with position 0 tests the start of the text: the current file must begin with a whole
    // event.
    EXPECT_EQ(lines.rfind("{\"event\"", 0), 0u);
}

TEST(UserTracker, FocusAndPauseChangeTheActivityAndSaveOnlyWhenAsked) {
    tf::EngineRunner runner;
    runner.loop().RunBootHooks();
    UserTracker* tracker = UserTracker::Instance();
    ASSERT_NE(tracker, nullptr);
    std::vector<bool> changes;
    // Records each notification in order; the full sequence is compared at the end.
    tracker->OnUserActivityChange.Add([&](bool active) { changes.push_back(active); });
    // Each injected change is followed by a frame before anything is checked, so the tracker has
    // had its turn to react.
    runner.InjectPause(true);
    runner.Frame();
    EXPECT_FALSE(tracker->IsUserActive);
    EXPECT_EQ(tracker->ActivityDuration(), 0);
    UserSave* save = SaveMaster::GetSave<UserSave>();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->LastTimePlayed.sDate.empty());  // auto-save off: nothing saved
    runner.InjectPause(false);
    runner.Frame();
    // Switched on only after the first pause has shown that nothing is saved without it.
    tracker->_autoSaveWhenAppLoseFocus = true;
    runner.InjectFocus(false);
    runner.Frame();
    runner.InjectPause(true);
    runner.Frame();
    EXPECT_FALSE(save->LastTimePlayed.sDate.empty());
    // The entries are pause, resume, focus lost and pause again. The last two are both false: the
    // tracker reports the second pause although the user was already inactive, so listeners must
    // accept repeated values.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false, false}));
}

}  // namespace
