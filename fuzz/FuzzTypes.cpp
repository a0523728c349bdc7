/*
 * Prepares what the fuzz targets read: registers two types under the names the JSON uses in $type,
 * and writes a few files to a temporary folder that becomes the content root. SetUpContent has to
 * run before a target resolves one of these paths.
 */
#include "FuzzTypes.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tf::fuzz {

TF_REGISTER_TYPE(Data, "Data");
TF_REGISTER_TYPE(Part, "Part");

namespace {
void Write(const std::filesystem::path& root, const std::string& relative, const std::string& text) {
    std::filesystem::path p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}
}  // namespace

void SetUpContent() {
    namespace fs = std::filesystem;
    // The process id keeps fuzzers running in parallel from writing over each other's files.
    fs::path root = fs::temp_directory_path() / ("tileforge-fuzz-" + std::to_string(getpid()));
    // A and B name each other as next, so following the references never ends by itself.
    Write(root, "Data/A.json", R"({"$type":"Data","value":1,"next":"Data/B"})");
    Write(root, "Data/B.json", R"({"$type":"Data","value":2,"next":"Data/A"})");
    Write(root, "Data/Bad.json", R"({"$type":"Data","value":)");
    Write(root, "Prefabs/Leaf.prefab.json", R"({"name":"Leaf","components":[{"$type":"Part","$id":1,"other":{"$id":1}}]})");
    // The anchor names id 2, which is declared only later, among the children: a reference met
    // before its target.
    Write(root, "Prefabs/Tree.prefab.json",
          R"({"name":"Tree","$id":1,"components":[{"$type":"Part","owner":{"$id":1},"anchor":{"$id":2}}],)"
          R"("children":[{"$prefab":"Prefabs/Leaf","$id":2},{"$prefab":"Prefabs/Leaf","name":"Leaf2"}]})");
    Write(root, "Prefabs/Loop.prefab.json", R"({"children":[{"$prefab":"Prefabs/Loop"}]})");
    Application::SetContentPath(root.string());
    Log::SetConsoleEnabled(false);
}

}  // namespace tf::fuzz
