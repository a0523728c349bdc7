// The game's command line as a user meets it: the binary run with a table of command lines, each with
// the exit code and the message it must give. No display is needed, except by the window cases, which
// run under a virtual X server when there is one.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr together
};

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a shell command in `dir` with no display, catching what it prints.
Outcome Shell(const std::string& command, const std::string& dir) {
    std::string cmd = "cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + command + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the game with `args`, with no display unless `prefix` brings one.
Outcome Game(const std::string& args, const std::string& dir, const std::string& prefix = "") {
    return Shell(prefix + " '" TF_GAME_BINARY "' " + args, dir);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct Case {
    const char* name;
    std::string args;  // $D is a fresh scratch folder, also the working folder
    int code;
    const char* says;  // a part of the output that must be there
};

TEST(GameCommandLine, EachCommandLineGivesItsExitCodeAndMessage) {
    const std::vector<Case> cases = {
        {"help needs no display", "--help", 0, "--check-content"},
        {"content check needs no display", "--check-content", 0, "0 content problems"},
        {"saves need no display", "--show-saves --data $D/saves", 0, "$D/saves"},
        {"unknown option", "--nope", 2, "unknown option '--nope'"},
        {"negative frames", "--headless --frames -5", 2, "'--frames': -5 is out of range"},
        {"zero frames", "--headless --frames 0", 2, "is out of range"},
        {"huge frames", "--headless --frames 99999999999999999999", 2, "is out of range"},
        {"frames not a number", "--headless --frames ten", 2, "expects a whole number, got 'ten'"},
        {"seed out of range", "--headless --seed 4294967296", 2, "is out of range"},
        {"zero-sized window", "--headless --window 0x960", 2, "needs a positive width and height"},
        {"negative window", "--window -540x960", 2, "needs a positive width and height"},
        {"window not a size", "--window big", 2, "expects WIDTHxHEIGHT"},
        {"screenshot into a missing folder", "--screenshot $D/none/x.png", 2, "$D/none does not exist"},
        {"recording into a missing folder", "--headless --frames 1 --record-input $D/none/r.json", 2,
         "$D/none does not exist"},
        {"missing content folder", "--headless --content $D/none", 2, "--content $D/none: no such folder"},
        {"missing scene lists the scenes", "--headless --frames 1 --data $D --scene Nope", 2,
         "--scene Nope: no such scene; there are: "},
        {"missing scene is refused before a window or sound starts", "--scene Nope", 2, "--scene Nope: no such scene"},
        {"safe area with three insets", "--headless --safe-area 10,20,30", 2,
         "--safe-area wants four insets T,B,L,R in pixels, 0 or more (like 120,80,0,0), not 10,20,30"},
        {"safe area with a negative inset", "--headless --safe-area 10,-20,0,0", 2, "not 10,-20,0,0"},
        {"safe area with a tail", "--headless --safe-area 1,2,3,4px", 2, "not 1,2,3,4px"},
        {"data folder that is a file", "--headless --frames 2 --data $D/file", 0,
         "The data folder $D/file cannot hold saves (it is not a folder)"},
        {"unknown player profile", "--headless --autoplay --autoplay-profile pro", 2,
         "--autoplay-profile wants one of new, median, expert, not pro"},
        {"level zero", "--headless --level 0", 2, "'--level': 0 is out of range"},
        {"result into a missing folder", "--headless --result-csv $D/none/r.csv", 2, "$D/none does not exist"},
        {"recording that cannot be written at the end", "--headless --frames 2 --data $D --record-input $D/folder", 1,
         "could not write the input recording to $D/folder"},
    };
    for (const Case& c : cases) {
        tf::test::TempDir dir;
        std::filesystem::create_directory(dir.File("folder"));
        tf::test::WriteFile(dir.File("file"), "not a folder");
        auto expand = [&](std::string s) { return std::regex_replace(s, std::regex("\\$D"), dir.path()); };
        const Outcome r = Game(expand(c.args), dir.path());
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(expand(c.says)), std::string::npos) << c.name << "\n" << r.output;
        EXPECT_EQ(r.output.find("Cannot open a window"), std::string::npos) << c.name << "\n" << r.output;
        if (c.code == 2) {
            EXPECT_EQ(r.output.find("[Audio]"), std::string::npos) << c.name << "\n" << r.output;
        }
    }
}

TEST(GameCommandLine, ProblemsAreReportedOnce) {
    tf::test::TempDir dir;
    tf::test::WriteFile(dir.File("file"), "");
    std::filesystem::create_directory(dir.File("folder"));
    const Outcome r = Game("--headless --frames 2 --data " + dir.File("file") + " --record-input " + dir.File("folder"), dir.path());
    EXPECT_EQ(Count(r.output, "cannot hold saves"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "could not write the input recording"), 1) << r.output;
    const Outcome content = Game("--headless --content " + dir.File("none"), dir.path());
    EXPECT_EQ(Count(content.output, "\n"), 1) << content.output;
    EXPECT_EQ(Count(content.output, "BuildSettings"), 0) << content.output;
    // --data DIR keeps everything in DIR: the per-user folder is never made.
    EXPECT_FALSE(std::filesystem::exists(dir.File("home")));
    const Outcome saves = Game("--show-saves --data " + dir.File("data"), dir.path(), "HOME='" + dir.File("home") + "' XDG_DATA_HOME=");
    EXPECT_EQ(saves.code, 0) << saves.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("home"))) << "the per-user folder was made despite --data";
}

// A session recorded headless on a window-sized screen replays with no --window and forges the same
// pictures: the replay takes its screen size from the recording.
TEST(GameCommandLine, HeadlessHonoursTheWindowSizeAndReplaysUseTheRecordedOne) {
    tf::test::TempDir dir;
    const std::string rec = dir.File("r.json");
    const Outcome recorded = Game("--scene PuzzleSandbox --headless --autoplay --frames 900 --window 540x960 --seed 3 --data " + dir.File("a") +
                                  " --record-input " + rec,
                              dir.path());
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    EXPECT_NE(tf::test::ReadFile(rec).find("\"screen\":[540,960]"), std::string::npos);
    const Outcome replayed = Game("--scene PuzzleSandbox --headless --seed 3 --data " + dir.File("b") + " --replay-input " + rec, dir.path());
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(replayed.output.find("touches will land elsewhere"), std::string::npos) << replayed.output;
    auto forged = [](const std::string& log) {
        std::string out;
        std::regex line("forged [^\\n]*");
        for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
            out += it->str() + "\n";
        return out;
    };
    EXPECT_GE(Count(forged(recorded.output), "\n"), 2) << recorded.output;
    EXPECT_EQ(forged(replayed.output), forged(recorded.output));
    // The offscreen picture of the same replay is just as quiet about the screen.
    const Outcome shot = Game("--scene PuzzleSandbox --screenshot " + dir.File("x.png") + " --frames 30 --data " + dir.File("c") +
                              " --replay-input " + rec,
                          dir.path());
    EXPECT_EQ(shot.code, 0) << shot.output;
    EXPECT_EQ(shot.output.find("touches will land elsewhere"), std::string::npos) << shot.output;
}

// --log-frames (what scripts/levels.sh measures with) gives the same lines in the same order, each
// stamped with the frame it was written in.
// One balance run: the chosen level from a fresh save, played to its end, one CSV line, then quit.
TEST(GameCommandLine, ALevelResultRunPlaysTheChosenLevelWritesOneLineAndQuits) {
    tf::test::TempDir dir;
    const Outcome r = Game("--headless --autoplay --autoplay-profile expert --level 2 --seed 4 --frames 30000 --result-csv " +
                               dir.File("r.csv") + " --data " + dir.File("save"),
                           dir.path());
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string csv = tf::test::ReadFile(dir.File("r.csv"));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(csv, m, std::regex("2,expert,4,won,(\\d+),([0-9.]+),(\\d+),(\\d+),(\\d+),([0-9;]+),([0-9;]+)\n")))
        << csv;
    std::smatch ran;
    ASSERT_TRUE(std::regex_search(r.output, ran, std::regex("ran (\\d+) frames"))) << r.output;
    EXPECT_LT(std::stol(ran[1].str()), 30000) << "it quits when the level ends";
    EXPECT_LT(std::stol(m[1].str()), std::stol(ran[1].str()));
    EXPECT_GE(std::stoi(m[3].str()), 1) << "pictures forged";
    EXPECT_GE(std::stoi(m[4].str()), std::stoi(m[5].str())) << "never fewer drags than the minimum";
    EXPECT_NE(r.output.find("[LevelResult] " + csv.substr(0, csv.size() - 1)), std::string::npos) << r.output;
}

TEST(GameCommandLine, LogFramesStampsEachLineWithItsFrame) {
    tf::test::TempDir dir;
    const std::string run = "--headless --autoplay --frames 300 --data ";
    const Outcome plain = Game(run + dir.File("a"), dir.path());
    const Outcome stamped = Game(run + dir.File("b") + " --log-frames", dir.path());
    ASSERT_EQ(stamped.code, 0) << stamped.output;
    std::string unstamped, infos;
    long last = 0, started = -1;
    const std::regex line("(?:\\[frame (\\d+)\\] )?(\\[info\\] [^\\n]*)");
    for (auto it = std::sregex_iterator(stamped.output.begin(), stamped.output.end(), line); it != std::sregex_iterator(); ++it) {
        unstamped += (*it)[2].str() + "\n";
        if (!(*it)[1].matched) continue;
        const long frame = std::stol((*it)[1].str());
        EXPECT_GE(frame, last) << stamped.output;
        EXPECT_LE(frame, 300) << stamped.output;
        last = frame;
        if ((*it)[2].str() == "[info] Start playing") started = frame;
    }
    for (auto it = std::sregex_iterator(plain.output.begin(), plain.output.end(), line); it != std::sregex_iterator(); ++it)
        infos += (*it)[2].str() + "\n";
    const std::regex wallClock("\\d+ ms");  // start-up timings are real time: they differ run to run
    EXPECT_EQ(std::regex_replace(unstamped, wallClock, "ms"), std::regex_replace(infos, wallClock, "ms"));
    EXPECT_GT(started, 1) << "the first touch comes once the start menu is shown\n" << stamped.output;
}

TEST(GameCommandLine, TheWindowDealsAFreshSeedAndEscapeQuits) {
    if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    tf::test::TempDir dir;
    const std::string data = " --data " + dir.File("d");
    // The desktop's libraries (D-Bus, the GL driver) keep what they allocate until the process ends.
    const std::string x = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a";
    const Outcome a = Game("--frames 5" + data, dir.path(), x);
    const Outcome b = Game("--frames 5" + data, dir.path(), x);
    if (a.output.find("Cannot open a window") != std::string::npos) GTEST_SKIP() << a.output;
    std::smatch ma, mb;
    const std::regex seed("seed (\\d+): pass --seed (\\d+) to replay");
    ASSERT_TRUE(std::regex_search(a.output, ma, seed)) << a.output;
    ASSERT_TRUE(std::regex_search(b.output, mb, seed)) << b.output;
    EXPECT_EQ(ma[1], ma[2]);
    EXPECT_NE(ma[1], mb[1]) << "two launches dealt the same seed";
    const Outcome given = Game("--frames 5 --seed 7" + data, dir.path(), x);
    EXPECT_EQ(given.output.find("pass --seed"), std::string::npos) << given.output;

    // No --frames: only Escape ends this run, through the quit flow (the closing line is printed). The
    // key is pressed once the game says its start menu is ready, whatever time that takes (its log
    // line-buffered to be read as it comes); the run must then end by itself (a game that ignored the
    // key would hang, and ctest would fail it). The sanitizer lets stdbuf's library load before it.
    const std::string script = "set -o pipefail; ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 stdbuf -oL '" TF_GAME_BINARY "'" + data +
                               " 2>&1 | tee /dev/stderr | { grep -q 'Ready to play' && xdotool mousemove 270 480 key Escape; "
                               "cat >/dev/null; }";
    const Outcome escaped = Shell(x + " bash -c \"" + script + "\"", dir.path());
    EXPECT_EQ(escaped.code, 0) << escaped.output;
    EXPECT_NE(escaped.output.find("Ready to play"), std::string::npos) << escaped.output;
    EXPECT_NE(escaped.output.find("tileforge: ran"), std::string::npos) << escaped.output;
    // Quitting the window leaves no error behind.
    for (const Outcome* o : {&a, &b, &escaped}) EXPECT_EQ(o->output.find("[error]"), std::string::npos) << o->output;
}

// The "dealt" lines of a run: the picture and its scramble, in order.
std::vector<std::string> Deals(const std::string& output) {
    std::vector<std::string> deals;
    const std::regex dealt("\\[TilePuzzle\\] dealt ([^\\n]*)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), dealt); it != std::sregex_iterator(); ++it)
        deals.push_back((*it)[1]);
    return deals;
}

TEST(GameCommandLine, TheSeedDealsTheScramblesAndNoPictureComesTwiceInARow) {
    tf::test::TempDir dir;
    int runs = 0;
    auto firstDeal = [&](int seed) {
        const Outcome r = Game("--headless --level 3 --frames 200 --seed " + std::to_string(seed) + " --data " +
                                   dir.File("s" + std::to_string(++runs)),
                               dir.path());
        const auto deals = Deals(r.output);
        return deals.empty() ? std::string() : deals.front();
    };
    const std::string five = firstDeal(5);
    ASSERT_FALSE(five.empty());
    EXPECT_EQ(firstDeal(5), five) << "one seed deals the same";
    EXPECT_NE(firstDeal(6), five) << "another seed deals another scramble";

    // The bot plays from the tutorial on: from level to level and within each, a new picture every time.
    for (int seed : {1, 2, 3}) {
        const Outcome r = Game("--headless --autoplay --frames 7000 --seed " + std::to_string(seed) + " --data " +
                                   dir.File("p" + std::to_string(seed)),
                               dir.path());
        const auto deals = Deals(r.output);
        ASSERT_GE(deals.size(), 5u) << r.output;
        for (std::size_t i = 1; i < deals.size(); ++i) {
            const std::string name = deals[i].substr(0, deals[i].find(' '));
            EXPECT_NE(name, deals[i - 1].substr(0, deals[i - 1].find(' '))) << "seed " << seed << ", deal " << i;
        }
    }
}

}  // namespace

TEST(GameCommandLine, TheCommandsThatOnlyReadWriteNothing) {
    tf::test::TempDir dir;
    // A saved game to show, and a home whose per-user folder does not exist yet.
    std::filesystem::create_directories(dir.File("saves"));
    Outcome played = Game("--headless --frames 30 --data '" + dir.File("saves") + "'", dir.path());
    ASSERT_EQ(played.code, 0) << played.output;
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            names.push_back(std::filesystem::relative(e.path(), dir.path()).string() + "@" +
                            std::to_string(std::filesystem::last_write_time(e.path()).time_since_epoch().count()));
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    for (const char* command : {"--show-saves --data $D/saves", "--check-content --data $D/saves",
                                "env HOME=$D XDG_DATA_HOME= --check-content", "env HOME=$D XDG_DATA_HOME= --show-saves"}) {
        std::string c = command;
        std::string prefix;
        if (c.rfind("env ", 0) == 0) {  // the environment goes before the binary
            const auto split = c.find(" --");
            prefix = c.substr(0, split);
            c = c.substr(split + 1);
        }
        for (std::size_t at; (at = c.find("$D")) != std::string::npos;) c.replace(at, 2, dir.path());
        for (std::size_t at; (at = prefix.find("$D")) != std::string::npos;) prefix.replace(at, 2, dir.path());
        Outcome r = Game(c, dir.path(), prefix);
        EXPECT_EQ(r.code, 0) << command << "\n" << r.output;
        EXPECT_EQ(listing(), before) << command;
    }
}
