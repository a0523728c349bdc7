/*
 * Keeps the preferences as one JSON object in memory and mirrors it to a file. Getters and setters
 * reach it through Current(), which loads the file on first use and again whenever the data
 * folder's path has changed. Each setter alters the object and then calls Save, which rewrites the
 * whole file. The store is static and has no lock, so use it from one thread at a time.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tf {
namespace {

// The store of one data folder; a new folder (a new engine run, a test) reads its own file.
struct Store {
    std::string path;
    nlohmann::json values = nlohmann::json::object();
};

Store& Current() {
    // The path starts empty while FilePath() never is, so the first call always loads.
    static Store store;
    const std::string path = PlayerPrefs::FilePath();
    if (store.path != path) {
        store.path = path;
        store.values = nlohmann::json::object();
        std::ifstream in(path);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            // With exceptions off, bad text yields a discarded value. That is not an object, and
            // neither is a valid array such as [1], so both leave the store empty.
            auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
            if (parsed.is_object())
                store.values = std::move(parsed);
            else
                Log::Warningf("[PlayerPrefs] {} is not readable; starting empty", path);
        }
    }
    return store;
}

}  // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/PlayerPrefs.json"; }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    auto& v = Current().values;
    auto it = v.find(std::string(key));
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    auto& v = Current().values;
    auto it = v.find(std::string(key));
    // A value of another type gives the fallback: after SetFloat(key, 3) the number is a float, so
    // GetInt returns the fallback, while GetFloat does accept what SetInt stored.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    auto& v = Current().values;
    auto it = v.find(std::string(key));
    return it != v.end() && it->is_number() ? it->get<float>() : fallback;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Current().values[std::string(key)] = std::string(value);
    Save();
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Current().values[std::string(key)] = value;
    Save();
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Current().values[std::string(key)] = value;
    Save();
}
bool PlayerPrefs::HasKey(std::string_view key) { return Current().values.contains(std::string(key)); }
void PlayerPrefs::DeleteKey(std::string_view key) {
    Current().values.erase(std::string(key));
    Save();
}
void PlayerPrefs::DeleteAll() {
    Current().values = nlohmann::json::object();
    Save();
}

void PlayerPrefs::Save() {
    // In read-only mode a change still lives in memory and getters see it until the path changes.
    if (DataFolder::readOnly()) return;
    Store& s = Current();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
    const std::string tmp = s.path + ".tmp";
    {
        // The inner scope closes the stream, so its buffer is written out before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            Log::Errorf("[PlayerPrefs] cannot write {}", s.path);
            return;
        }
        out << s.values.dump();
    }
    std::filesystem::rename(tmp, s.path, ec);  // whole or not at all
    if (ec)
        Log::Errorf("[PlayerPrefs] cannot write {}: {}", s.path, ec.message());
    else
        DataFolder::Flush();
}

}  // namespace tf
