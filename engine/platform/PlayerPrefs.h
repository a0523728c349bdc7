// PlayerPrefs: a small key-value store of strings, ints and floats, kept as PlayerPrefs.json in the
// persistent data folder and written on every change (there are only a few keys).
//   PlayerPrefs::SetString("AppVersion", "1.2.0");   PlayerPrefs::GetString("AppVersion", "0.0.0");
#pragma once

#include <string>
#include <string_view>

namespace tf {

class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store now (every setter already does).
    static void Save();
    // The file of the current data folder.
    static std::string FilePath();
};

}  // namespace tf
