/*
 * Gives tests scratch folders, the content root's path and whole-file reading and writing in
 * binary, so bytes pass through unchanged.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tf::test {

TempDir::TempDir() {
    namespace fs = std::filesystem;
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("tf-test-" + std::to_string(rd()));
        // False means the folder already exists, so the loop draws another number; other failures
        // throw.
        if (fs::create_directory(p)) {
            path_ = p.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string SourceContentDir() {
    const char* src = std::getenv("TF_SOURCE_DIR");
    return src ? std::string(src) + "/_Game" : std::string("_Game");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace tf::test
