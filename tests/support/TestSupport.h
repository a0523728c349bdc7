// Shared helpers for tests: a scratch folder that cleans up after itself, and the content root.
#pragma once

#include <string>

namespace tf::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The source tree's content root (_Game), from TF_SOURCE_DIR that ctest sets.
std::string SourceContentDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace tf::test
