/*
 * Converts between a build-list entry, a scene file path and a bare scene name by editing the text
 * alone; the disk is not consulted.
 */
#include "engine/assets/BuildSettings.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(BuildSettings, "BuildSettings");

std::string BuildSettings::SceneFileOf(std::string_view entry) {
    std::string file(entry);
    while (file.rfind("./", 0) == 0) file.erase(0, 2);
    // Only an entry without a slash gets the folder: "Level01" becomes "Scenes/Level01" and then
    // gains the extension, while "Bonus/Level01" keeps its own folder.
    if (file.find('/') == std::string::npos) file = "Scenes/" + file;
    constexpr std::string_view ext = ".scene.json";
    if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) file += ext;
    return file;
}

std::string BuildSettings::SceneNameOf(std::string_view file) {
    std::string name(file);
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    constexpr std::string_view ext = ".scene.json";
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.resize(name.size() - ext.size());
    return name;
}

}  // namespace tf
