/*
 * Keeps one shared tag list in step with a text file, through a single parser that also serves the
 * content copy, whose tags are returned without touching the shared instance.
 */
#include "MorvalenTools/MenuManager/MenuTags.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Application.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace MorvalenTools::Menus {

std::string MenuTags::SaveMenuTagsPath() {
    return tf::Application::persistentDataPath() + "/MorvalenTools/MenuManager/Tags.txt";
}

std::vector<std::string> MenuTags::Parse(const std::string& text) {
    std::vector<std::string> tags;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Dropping blank lines moves later tags up: "A", "", "B" gives B index 1, not 2.
        if (!line.empty()) tags.push_back(line);
    }
    return tags;
}

// The defaults apply only when the file cannot be opened; a file that opens but is empty gives an
// empty list.
void MenuTags::CreateFromLoad(const std::vector<std::string>& defaultTags) {
    std::ifstream in(SaveMenuTagsPath());
    if (!in) {
        Create(defaultTags);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    instance_ = std::make_unique<MenuTags>();
    instance_->Tags = Parse(text.str());
}

void MenuTags::Create(const std::vector<std::string>& tags) {
    instance_ = std::make_unique<MenuTags>();
    instance_->Tags = tags;
    const std::filesystem::path path(SaveMenuTagsPath());
    // With an error code, a folder failure does not throw; if the file then cannot be opened, the
    // tags live only in the instance.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path);
    for (const std::string& tag : tags) out << tag << '\n';
}

std::vector<std::string> MenuTags::LoadFromContent() {
    std::string text, error;
    if (!tf::AssetDatabase::ReadContentFile("Resources/MenuTags.txt", text, error)) return {};
    return Parse(text);
}

}  // namespace MorvalenTools::Menus
