// The rooms of the source tree and which may include which (the README's layout): every quoted
// #include of every source file is checked against its room's table, so an arrow the wrong way fails
// here rather than in the next engineer's head.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Room {
    const char* folder;                  // relative to the source root; the most specific room wins
    std::vector<const char*> forbidden;  // include prefixes it must not use (its own folder always may)
    std::vector<const char*> allowed;    // exceptions to those
};

// engine <- MorvalenTools <- framework's half <- _Game <- framework/handlers (the flow) <- apps.
const std::vector<Room>& Rooms() {
    static const std::vector<Room> rooms = {
        {"engine/core", {"engine/", "MorvalenTools/", "framework/", "_Game/", "apps/"}},
        {"engine/platform", {"engine/", "MorvalenTools/", "framework/", "_Game/", "apps/"}, {"engine/core/"}},
        {"engine", {"MorvalenTools/", "framework/", "_Game/", "apps/"}},
        {"MorvalenTools", {"framework/", "_Game/", "apps/"}},
        {"framework/handlers", {"apps/"}},
        {"framework", {"_Game/", "framework/handlers/", "apps/"}},
        {"_Game", {"framework/handlers/", "apps/"}},
    };
    return rooms;
}

fs::path SourceRoot() { return fs::path(tf::test::SourceContentDir()).parent_path(); }

const Room* RoomOf(const std::string& relative) {
    const Room* best = nullptr;
    for (const Room& room : Rooms()) {
        const std::string folder = std::string(room.folder) + "/";
        if (relative.rfind(folder, 0) == 0 && (!best || folder.size() > std::string(best->folder).size() + 1))
            best = &room;
    }
    return best;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

bool Forbidden(const Room& room, const std::string& target) {
    if (StartsWith(target, std::string(room.folder) + "/")) return false;
    for (const char* prefix : room.allowed)
        if (StartsWith(target, prefix)) return false;
    for (const char* prefix : room.forbidden)
        if (StartsWith(target, prefix)) return true;
    return false;
}

// "file:line: includes X" for every include that breaks its room's rule.
std::vector<std::string> Violations(int& scanned) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex system(R"(^\s*#\s*include\s*<(SDL|emscripten)[^>]*>)");
    std::vector<std::string> found;
    const fs::path root = SourceRoot();
    for (const char* top : {"engine", "MorvalenTools", "framework", "_Game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            const Room* room = RoomOf(relative);
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (std::regex_search(line, m, quoted)) {
                    ++scanned;
                    if (Forbidden(*room, m[1])) found.push_back(relative + ":" + std::to_string(n) + ": includes " + m[1].str());
                } else if (std::regex_search(line, system) && !StartsWith(relative, "engine/platform/")) {
                    found.push_back(relative + ":" + std::to_string(n) + ": only engine/platform includes SDL");
                }
            }
        }
    }
    return found;
}

TEST(IncludeRules, EveryRoomIncludesOnlyTheRoomsBelowIt) {
    ASSERT_TRUE(fs::exists(SourceRoot() / "framework/handlers")) << "source tree not found from TF_SOURCE_DIR";
    int scanned = 0;
    std::string report;
    for (const std::string& v : Violations(scanned)) report += "\n  " + v;
    EXPECT_GT(scanned, 1000) << "the includes were not read";
    EXPECT_TRUE(report.empty()) << "includes against the layout's rule (README, Layout):" << report;
}

}  // namespace
