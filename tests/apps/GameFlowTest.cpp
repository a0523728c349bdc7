// The shipped game end to end: the binary headless with the bot, from the start scene through won levels,
// judged by its log, its analytics file and its save; and a save whose counters stand at the int limit,
// played through a win and launched again.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <fstream>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the game printed; its exit status must be a normal 0 (a crash or an error exit fails the test).
std::string RunGame(const std::string& args) {
    std::string out;
    FILE* p = popen(("env -u DISPLAY -u WAYLAND_DISPLAY '" TF_GAME_BINARY "' " + args + " 2>&1").c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "the game could not be started";
        return out;
    }
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the game ended with status " << status << ":\n" << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    return out;
}

TEST(GameFlow, TheBotTapsThroughTheStartMenuAndWinsLevelAfterLevel) {
    tf::test::TempDir dir;
    const std::string out = RunGame("--headless --autoplay --frames 1500 --data " + dir.path());
    // The main sequence's steps, in order, then the reload into the next level.
    std::size_t at = 0;
    for (const char* step : {"[FRAMEWORK] Initialise Framework...", "App start", "Game Load", "Level Loaded",
                             "Ready to play", "Start playing", "Unload levels", "Game Load", "Ready to play",
                             "Start playing"}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << step << "\" in order in:\n" << out;
    }
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    const std::string analytics = tf::test::ReadFile(dir.File("analytics.jsonl"));
    const auto first = analytics.find(R"("progression_started", "fields": {"level": "0"})");
    const auto second = analytics.find(R"("progression_started", "fields": {"level": "1"})");
    EXPECT_NE(first, std::string::npos) << analytics;
    EXPECT_NE(second, std::string::npos) << analytics;
    EXPECT_LT(first, second);
    EXPECT_EQ(tf::test::ReadFile(dir.File("player.save")).find("\"level\":0"), std::string::npos);
}

// A player whose save holds the largest level and session count there are: the bot wins that level,
// and the next launch resumes it. Nothing wraps round to a negative level or resets progress to 0.
TEST(GameFlow, ASaveAtTheIntLimitStaysThereThroughAWinAndTheNextLaunch) {
    tf::test::TempDir dir;
    const std::string max = "2147483647";
    std::ofstream(dir.File("player.save")) << R"({"level":)" << max << "}";
    std::ofstream(dir.File("user.save")) << R"({"SessionCount":)" << max << "}";

    // The first level played ends the run and writes its result (a won level needs about 4000 frames).
    const std::string won = RunGame("--headless --autoplay --frames 12000 --data " + dir.path() + " --result-csv " +
                                    dir.File("result.csv"));
    EXPECT_EQ(won.find("[error]"), std::string::npos) << won;
    EXPECT_NE(won.find("[Combat] Victory"), std::string::npos) << won;
    EXPECT_NE(tf::test::ReadFile(dir.File("result.csv")).find(",won,"), std::string::npos)
        << tf::test::ReadFile(dir.File("result.csv"));
    EXPECT_NE(tf::test::ReadFile(dir.File("player.save")).find("\"level\":" + max), std::string::npos)
        << tf::test::ReadFile(dir.File("player.save"));
    EXPECT_NE(tf::test::ReadFile(dir.File("user.save")).find("\"SessionCount\":" + max), std::string::npos)
        << tf::test::ReadFile(dir.File("user.save"));

    // The next launch starts the same level again, as the analytics say (the bot taps it started).
    const std::string next = RunGame("--headless --autoplay --frames 600 --data " + dir.path());
    EXPECT_EQ(next.find("[error]"), std::string::npos) << next;
    EXPECT_NE(next.find("Ready to play"), std::string::npos) << next;
    const std::string analytics = tf::test::ReadFile(dir.File("analytics.jsonl"));
    EXPECT_EQ(analytics.find(R"("level": "-)"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find(R"("progression_started", "fields": {"level": "0"})"), std::string::npos) << analytics;
    const std::string started = R"("progression_started", "fields": {"level": ")" + max + "\"}";
    const auto first = analytics.find(started);
    ASSERT_NE(first, std::string::npos) << analytics;
    EXPECT_NE(analytics.find(started, first + 1), std::string::npos) << "the next launch started another level\n"
                                                                      << analytics;
    EXPECT_NE(tf::test::ReadFile(dir.File("player.save")).find("\"level\":" + max), std::string::npos);
}

}  // namespace
