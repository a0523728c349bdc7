// MenuTags: the tag list that names the bits of a menu's Tags mask, kept as a plain text file with one
// tag per line. Authoring tools write it; the running game reads the copy in the content
// (Resources/MenuTags.txt) through Load().
//   MenuTags::CreateFromLoad({"Default"});   // reads SaveMenuTagsPath(), or writes the defaults there
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace MorvalenTools::Menus {

class MenuTags {
public:
    std::vector<std::string> Tags;

    static MenuTags* Instance() { return instance_.get(); }
    static void ResetInstance() { instance_.reset(); }
    // The data folder + "/MorvalenTools/MenuManager/Tags.txt".
    static std::string SaveMenuTagsPath();
    // Reads the tags file into a new instance if it exists; otherwise Create(defaultTags).
    static void CreateFromLoad(const std::vector<std::string>& defaultTags);
    // Sets the instance and writes the tags to the file, one per line.
    static void Create(const std::vector<std::string>& tags);
    // The lines of a tags text (blank lines and a trailing carriage return dropped).
    static std::vector<std::string> Parse(const std::string& text);
    // The tags file of the content (Resources/MenuTags.txt); empty when there is none.
    static std::vector<std::string> LoadFromContent();

private:
    static inline std::unique_ptr<MenuTags> instance_;
};

}  // namespace MorvalenTools::Menus
