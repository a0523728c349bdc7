/*
 * Checks the user save alone, without an engine or a SaveMaster, and the date text it stores. The
 * fixture points the persistent data path at a scratch folder and configures the save by hand,
 * after which the tests write, reload and compare the file. The date tests need no file: they turn
 * a time into text and back, and check what unreadable text gives. Dates are kept to the second,
 * so the times compared are whole seconds or are rounded down first.
 */
#include "_Game/saves/UserSave.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Core::Save::DirectoryMode;
using MorvalenTools::Core::Save::FileConfiguration;
using tf::LogLevel;
using Clock = std::chrono::system_clock;

class UserSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        tf::Application::SetPersistentDataPath(dir.path());
        Author(save);
    }
    // Does by hand what the authored asset does in the game. It is static and takes the save as a
    // parameter because a second UserSave needs the same file name to read back what the first one
    // wrote.
    static void Author(UserSave& s) {
        s._version = 1;
        s.saveConfig = FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "", "user", "save"};
    }
    tf::test::TempDir dir;
    tf::LogCapture log;
    UserSave save;
};

TEST_F(UserSaveTest, FirstStartWritesTheSessionAndTheDate) {
    // Values other than the defaults are set first, so the checks after Load show that a missing
    // file resets the save as well as returning false.
    save.SessionCount = 7;
    save.GameOptions.IsMusicMuted = true;
    EXPECT_FALSE(save.Load());
    EXPECT_EQ(save.SessionCount, 0);
    EXPECT_EQ(save.GameOptions, GameOptionData{});
    save.SessionCount += 1;  // what the first handler of the main sequence does
    save.LastTimePlayed.Set(Clock::now());
    save.Save();

    const std::string text = tf::test::ReadFile(dir.File("user.save"));
    const std::string head =
        R"({"_version":1,"saveConfig":{"directoryMode":0,"directory":"","fileName":"user","fileExtension":"save"},"SessionCount":1,"LastTimePlayed":{"sDate":")";
    const std::string tail = R"("},"GameOptions":{"IsSoundMuted":false,"IsMusicMuted":false,"HapticsEnabled":true,"Language":"","ReducedMotion":false,"HighContrastSeams":false,"LargerText":false}})";
    // Stops the test before the subtraction below, where unsigned sizes would wrap around if the
    // text were too short.
    ASSERT_GT(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // What remains between the fixed head and tail is the date.
    std::string date = text.substr(head.size(), text.size() - head.size() - tail.size());
    EXPECT_EQ(date, save.LastTimePlayed.sDate);
    EXPECT_TRUE(SerializedDate::Parse(date).has_value()) << date;
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(UserSaveTest, OptionsAndCountSurviveAReload) {
    save.SessionCount = 41;
    save.GameOptions = {true, false, false};
    save.LastTimePlayed.Set(Clock::now());
    save.Save();
    UserSave again;
    Author(again);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.SessionCount, 41);
    EXPECT_EQ(again.GameOptions, (GameOptionData{true, false, false}));
    EXPECT_EQ(again.LastTimePlayed, save.LastTimePlayed);
    // The options differ from the defaults at this point, so Reset has something to undo.
    again.GameOptions.Reset();
    EXPECT_EQ(again.GameOptions, GameOptionData{});
}

TEST(SerializedDateTest, KeepsTheDateToTheSecond) {
    // Fixed dates far from any change of summer time (the text is local time).
    using namespace std::chrono;
    // Both times are whole seconds, since the text holds no fraction and the comparison is exact.
    // One falls in summer and one in winter, so a zone with summer time is tried with both of its
    // offsets.
    const Clock::time_point summer = sys_days{year{2024} / June / 22} + hours{12} + minutes{34} + seconds{56};
    const Clock::time_point winter = sys_days{year{2031} / January / 15} + hours{7} + seconds{17};
    for (auto when : {summer, winter}) {
        SerializedDate d;
        d.Set(when);
        EXPECT_EQ(d.Get(), when) << d.sDate;
    }
}

TEST(SerializedDateTest, UnreadableTextLogsAndGivesNow) {
    // In turn: no text, a word, numbers out of range, and a valid date with text after it, which
    // must be refused and not read up to the extra words.
    for (const char* text : {"", "yesterday", "13/45/2024 99:00:00", "12/22/2024 10:00:00 and more"}) {
        tf::LogCapture log;
        SerializedDate d;
        d.sDate = text;
        // Rounded down because the result may lack the fraction: a start at 10:00:00.7 must still
        // accept 10:00:00.
        auto before = std::chrono::floor<std::chrono::seconds>(Clock::now());
        auto got = d.Get();
        EXPECT_GE(got, before) << text;
        EXPECT_LE(got, Clock::now()) << text;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{std::string("cant parse ") + text});
    }
}

}  // namespace
