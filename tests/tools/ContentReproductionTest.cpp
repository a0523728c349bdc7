// The content generators are the source of the committed content: each one's entry point
// (tools/<tool>/regenerate OUT, tools/README.md) run into a scratch folder must write exactly what is
// committed at the same repository paths: byte for byte, pictures by their decoded pixels (PNGs are
// recompressed after generation). So a table edited without regenerating, or generated content edited
// by hand, fails here.
// A tool whose regenerate script says "# owns: FOLDER..." is also the only writer of those folders:
// a committed file there that it no longer makes fails too.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TF_TOOLS_SOURCE_DIR;

std::vector<std::string> Generators() {
    std::vector<std::string> tools;
    for (const auto& e : fs::directory_iterator(kSource / "tools"))
        if (fs::exists(e.path() / "regenerate")) tools.push_back(e.path().filename().string());
    std::sort(tools.begin(), tools.end());
    return tools;
}

std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The folders named on the script's "# owns:" line.
std::vector<std::string> OwnedFolders(const std::string& tool) {
    std::ifstream in(kSource / "tools" / tool / "regenerate");
    std::vector<std::string> owned;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# owns:", 0) == 0) {
            std::istringstream words(line.substr(7));
            for (std::string w; words >> w;) owned.push_back(w);
        }
    return owned;
}

// Empty when the two hold the same: the same bytes, or for PNGs the same size and RGBA pixels (an
// optimiser may store an opaque picture without its alpha channel, or as a palette).
std::string Difference(const std::string& generated, const std::string& committed, bool picture) {
    if (generated == committed) return "";
    if (!picture) return "bytes differ";
    auto decode = [](const std::string& bytes, int& w, int& h, int& n) {
        return stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                                     &h, &n, 4);
    };
    int w1 = 0, h1 = 0, n1 = 0, w2 = 0, h2 = 0, n2 = 0;
    stbi_uc* a = decode(generated, w1, h1, n1);
    stbi_uc* b = decode(committed, w2, h2, n2);
    std::string why;
    if (!a || !b) why = "not a readable PNG";
    else if (w1 != w2 || h1 != h2) why = "picture sizes differ";
    else if (!std::equal(a, a + static_cast<std::size_t>(w1) * h1 * 4, b)) why = "pixels differ";
    stbi_image_free(a);
    stbi_image_free(b);
    return why;
}

class ContentReproduction : public ::testing::TestWithParam<std::string> {};

TEST_P(ContentReproduction, RegeneratingWritesWhatIsCommitted) {
    const std::string tool = GetParam();
    tf::test::TempDir out;
    const std::string command = "TF_TOOLS_BUILD='" TF_TOOLS_BUILD_DIR "' '" + (kSource / "tools" / tool / "regenerate").string() +
                                "' '" + out.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path& committed = kSource;
    const std::vector<std::string> files = FilesBelow(out.path());
    EXPECT_FALSE(files.empty()) << "the tool wrote nothing";
    for (const std::string& f : files) {
        if (!fs::exists(committed / f)) {
            ADD_FAILURE() << f << ": written by tools/" << tool << " but not committed";
            continue;
        }
        const std::string why = Difference(tf::test::ReadFile((fs::path(out.path()) / f).string()),
                                           tf::test::ReadFile((committed / f).string()), fs::path(f).extension() == ".png");
        EXPECT_EQ(why, "") << f << ": rerun tools/" << tool << "/regenerate and commit what it writes";
    }
    for (const std::string& folder : OwnedFolders(tool))
        for (const std::string& f : FilesBelow(committed / folder))
            EXPECT_TRUE(fs::exists(fs::path(out.path()) / folder / f))
                << folder << "/" << f << " is committed but tools/" << tool << " no longer makes it";
}

INSTANTIATE_TEST_SUITE_P(Generators, ContentReproduction, ::testing::ValuesIn(Generators()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
