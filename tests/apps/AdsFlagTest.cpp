// The --ads flag as a user types it: each mode runs the Ads scene headless and says what the test
// network did, in the log and in analytics.jsonl; anything else is refused before the first frame.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int code = -1;
    std::string output;
};

Outcome Game(const std::string& args) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" TF_GAME_BINARY "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(AdsFlag, EachModeDrivesTheTestNetwork) {
    struct Case {
        const char* mode;
        const char* logs;     // a line the run must print
        const char* absent;   // one it must not
        const char* event;    // an event it must leave in analytics.jsonl, or nothing
    };
    const Case cases[] = {
        {"fill", "[PublisherSdk] Loaded rewarded", "No fill", R"("event": "ad_loaded")"},
        {"nofill", "[PublisherSdk] No fill for rewarded: retrying in 5 s", "Loaded", R"("event": "ad_no_fill")"},
        {"slow", "[Advertisement] Awake", "Loaded", nullptr},  // 12 s are not up after 5
        {"off", "[Advertisement] Awake", "[PublisherSdk] Loaded", nullptr},
    };
    for (const Case& c : cases) {
        tf::test::TempDir dir;
        Outcome r = Game(std::string("--headless --scene Ads --frames 300 --ads ") + c.mode + " --data " + dir.path());
        EXPECT_EQ(r.code, 0) << c.mode << "\n" << r.output;
        EXPECT_NE(r.output.find(c.logs), std::string::npos) << c.mode << "\n" << r.output;
        EXPECT_EQ(r.output.find(c.absent), std::string::npos) << c.mode << "\n" << r.output;
        if (c.event) {
            EXPECT_NE(tf::test::ReadFile(dir.File("analytics.jsonl")).find(c.event), std::string::npos) << c.mode;
        }
    }
}

TEST(AdsFlag, AnUnknownModeIsRefused) {
    Outcome r = Game("--headless --frames 1 --ads sometimes");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("--ads wants off, fill, nofill or slow, not sometimes"), std::string::npos) << r.output;
}

}  // namespace
