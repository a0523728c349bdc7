// Fuzzes loading a save file: arbitrary bytes are loaded as the player save and the user save, with the
// repairs. After every input the player save must hold values the weapon draw and AddSeenWeapon can
// use, keep its authored file, and the game must write nowhere else (but beside an unreadable file,
// which is kept).
#include "MorvalenTools/save/FileConfiguration.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/UserSave.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using MorvalenTools::Core::Save::DirectoryMode;
using MorvalenTools::Core::Save::FileConfiguration;

const FileConfiguration kPlayerFile{DirectoryMode::RelativeToPersistentDataPath, "", "player", "save"};
const FileConfiguration kUserFile{DirectoryMode::RelativeToPersistentDataPath, "", "user", "save"};

// A scratch data folder, in memory where the system has one (saves flush to the disk). Kept alive until
// the process ends, when it is removed.
const std::string& DataFolder() {
    static const std::string* folder = [] {
        std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string()) +
                              "/tileforge-save-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        tf::Application::SetPersistentDataPath(pattern);
        tf::Log::SetConsoleEnabled(false);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*folder, ec);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "save fuzz: %s\n", what);
        std::abort();
    }
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = DataFolder();
    WriteInput(kPlayerFile.GetFilePath(), data, size);
    WriteInput(kUserFile.GetFilePath(), data, size);

    PlayerSave player;
    player.saveConfig = kPlayerFile;
    player.Load();
    Check(player.HasValidValues(), "the loaded player save breaks its invariants");
    Check(player.saveConfig == kPlayerFile && player.saveFileConfig() == kPlayerFile,
          "the file changed where the player save lives");
    for (const WeaponSeenGroup& group : player.SeenWeapons()) {
        int unseen = 0;
        for (bool seen : group.List()) unseen += seen ? 0 : 1;
        Check(unseen > 0, "a weapon kind has no weapon left to draw");
    }
    // Forge the chosen weapon of every kind, as the fight would.
    for (auto kind : PlayerSave::SEEN_WEAPONS_ORDER) player.AddSeenWeapon(kind);
    Check(player.HasValidValues(), "AddSeenWeapon broke the invariants");

    UserSave user;
    user.saveConfig = kUserFile;
    user.Load();
    Check(user.saveConfig == kUserFile, "the file changed where the user save lives");
    user.LastTimePlayed.Get();
    user.Save();

    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // An unreadable file is kept aside before it is written over; the next input starts clean.
        const bool keptAside = name.rfind("player.save.unreadable-", 0) == 0 || name.rfind("user.save.unreadable-", 0) == 0;
        Check(name == "player.save" || name == "user.save" || keptAside, "a save wrote another file");
        if (keptAside) {
            std::error_code ec;
            fs::remove(entry.path(), ec);
        }
    }
    return 0;
}
