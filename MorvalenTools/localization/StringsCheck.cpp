/*
 * Gathers disagreements between the language tables, and between the English table and the keys in
 * use, as lines of text. CheckStrings first loads the tables, then compares each with English, and
 * last collects keys from scene and prefab files and from the code. DeclareKeys fills a
 * process-wide set that CheckStrings reads, so declarations must have run before the check. An
 * empty result means no problem was recorded.
 */
#include "MorvalenTools/localization/StringsCheck.h"

#include "MorvalenTools/localization/Strings.h"
#include "engine/reflect/JsonDocument.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace MorvalenTools::Localization {

namespace {

std::set<std::string>& Declared() {
    // A function-local static is built on first call, so static initialisers in other source files
    // can declare keys whatever order they run in.
    static std::set<std::string> keys;
    return keys;
}

// The {n} a text takes.
std::set<std::string> Arguments(const std::string& text) {
    std::set<std::string> out;
    for (std::size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        const std::size_t close = text.find('}', i);
        // Accepts one or two characters between the braces, digits or not: "{0}" spans 2 and
        // "{12}" spans 3, while "{}" and "{abc}" are left out. Being a set, the result ignores
        // order and repeats, so "{1} {0}" matches "{0} {1}".
        if (close != std::string::npos && close > i + 1 && close - i <= 3) out.insert(text.substr(i, close - i + 1));
    }
    return out;
}

// The "key" of every Text object below a node, with where it stands.
void CollectKeys(const tf::JsonNode& node, const std::string& file, std::map<std::string, std::string>& used) {
    if (node.IsObject()) {
        const tf::JsonNode type = node.Find("$type"), key = node.Find("key");
        // emplace keeps the first file seen for a key, so a key used in several files is reported
        // once.
        if (type.IsString() && type.AsString() == "Text" && key.IsString() && !key.AsString().empty())
            used.emplace(std::string(key.AsString()), file);
        for (std::size_t i = 0; i < node.size(); ++i) CollectKeys(node[i], file, used);
    } else if (node.IsArray()) {
        for (std::size_t i = 0; i < node.size(); ++i) CollectKeys(node[i], file, used);
    }
}

}  // namespace

bool DeclareKeys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) Declared().insert(k);
    return true;
}

std::vector<std::string> CheckStrings(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::map<std::string, std::map<std::string, std::string>> tables;
    std::vector<std::string> codes(Strings::kLanguages.begin(), Strings::kLanguages.end());
    codes.emplace_back(Strings::kPseudo);
    for (const std::string& code : codes) {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string error;
        if (!Strings::ReadTable(code, entries, error)) {
            problems.push_back(error);
            continue;
        }
        // Only a table that was read gets an entry here, so an unreadable language yields its one
        // read error, not a "missing" line per key.
        auto& t = tables[code];
        for (auto& [k, v] : entries) t[k] = v;
    }
    auto en = tables.find("en");
    // English is the reference for every later comparison, so without it only the read errors are
    // returned.
    if (en == tables.end()) return problems;

    for (const auto& [code, table] : tables) {
        if (code == "en") continue;
        const std::string file = "Localization/" + code + ".json";
        for (const auto& [key, text] : en->second) {
            auto it = table.find(key);
            if (it == table.end()) problems.push_back(file + ": " + key + ": missing (English is shown)");
            else if (Arguments(it->second) != Arguments(text))
                problems.push_back(file + ": " + key + ": its arguments differ from English (\"" + text + "\")");
        }
        for (const auto& [key, text] : table)
            if (!en->second.count(key)) problems.push_back(file + ": " + key + ": not an English key");
    }

    // Keys used by the content and the code.
    std::map<std::string, std::string> used;
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && (name.ends_with(".scene.json") || name.ends_with(".prefab.json")))
            files.push_back(it->path());
    }
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        tf::JsonDocument doc;
        std::string error;
        if (!doc.Parse(text.str(), error)) continue;  // the content check reports it
        CollectKeys(doc.root(), fs::relative(f, root, ec).generic_string(), used);
    }
    // Declared keys go in after the content's, and emplace does not overwrite, so a key used by
    // both is reported under its file.
    for (const std::string& k : Declared()) used.emplace(k, "the code");
    for (const auto& [key, where] : used)
        if (!en->second.count(key)) problems.push_back(where + ": the key " + key + " is in no strings table");
    for (const auto& [key, text] : en->second)
        if (!used.count(key)) problems.push_back("Localization/en.json: " + key + ": used by nothing");
    return problems;
}

}  // namespace MorvalenTools::Localization
