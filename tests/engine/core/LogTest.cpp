/*
 * Checks that a huge log line loses its middle while an ordinary one stays whole, by reading back
 * what LogCapture recorded.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(Log, AHugeValueIsCutKeepingBothEnds) {
    LogCapture log;
    const std::string name(10'000'000, 'n');
    Log::Errorf("[Save] cannot write {}: File too large", name);
    ASSERT_EQ(log.entries().size(), 1u);
    const std::string& line = log.entries()[0].text;
    EXPECT_LT(line.size(), 5000u);
    EXPECT_EQ(line.rfind("[Save] cannot write nnn", 0), 0u);
    EXPECT_NE(line.find("bytes cut)..."), std::string::npos);
    // The last 17 characters: one "n" of the name and the 16 of ": File too large".
    EXPECT_EQ(line.substr(line.size() - 17), "n: File too large");

    log.Clear();
    const std::string ordinary = "[Input] " + std::string(3000, 'x');
    Log::Info(ordinary);
    EXPECT_EQ(log.entries()[0].text, ordinary);
}

}  // namespace
}  // namespace tf
