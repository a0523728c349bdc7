/*
 * Registers the test classes under the names that content files use in "$type", and writes files
 * into the temporary content folder.
 */
#include "AssetsTestTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include <filesystem>

namespace tf::test {

TF_REGISTER_TYPE(WeaponAsset, "WeaponAsset");
TF_REGISTER_TYPE(OtherAsset, "OtherAsset");
TF_REGISTER_TYPE(Health, "Health");
TF_REGISTER_TYPE(Mover, "Mover");

void TestContent::Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(dir_.path()) / relative;
    // Creates the parent folders first, since opening a file for writing does not create them.
    std::filesystem::create_directories(p.parent_path());
    WriteFile(p.string(), text);
}

}  // namespace tf::test
