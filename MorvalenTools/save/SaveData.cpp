/*
 * Ties a save object to its file: loading overwrites the fields from JSON or falls back to
 * defaults, and saving writes them back. The before-hooks choose the file and must run before the
 * path is read. The first configuration they see is brought inside the data folder and remembered,
 * and the after-load hook restores it if the loaded data names another place. A failed load over
 * an existing file sets a flag, which makes the next save move that file aside before writing.
 */
#include "MorvalenTools/save/SaveData.h"

#include "MorvalenTools/save/SafeFile.h"
#include "MorvalenTools/save/SerializationManager.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace MorvalenTools::Core::Save {

namespace fs = std::filesystem;

TF_REGISTER_TYPE(SaveData, "SaveData", "MorvalenTools.Core.Save.SaveData");

// A pure virtual destructor still needs a body, because each subclass destructor calls it.
SaveData::~SaveData() = default;

namespace {
// An authored absolute folder wins (the file goes where it says), but a shipped save should stay in
// the player's data folder: anything else is reported by the content check.
void CheckSaveLocation(tf::Asset& asset, std::vector<std::string>& problems) {
    auto* save = dynamic_cast<SaveData*>(&asset);
    FileConfiguration* config = save ? save->SaveConfigField() : nullptr;
    if (!config) return;
    // Normalising first exposes hidden climbs: "a/../../b" becomes "../b" and is reported, while
    // "a/../b" becomes "b" and passes. The empty check comes first because an empty path has no
    // first element to read.
    const fs::path folder = fs::path(config->directory).lexically_normal();
    const bool climbs = !folder.empty() && *folder.begin() == "..";
    if (config->directoryMode == DirectoryMode::RelativeToPersistentDataPath && !folder.is_absolute() && !climbs)
        return;
    std::string shown = config->directory.substr(0, 200);
    problems.push_back(fmt::format("saveConfig: the save location \"{}\" is outside the data folder", shown));
}

// The rule is registered during static initialisation; the comma expression only supplies a value
// for the constant.
[[maybe_unused]] const bool kRule = (tf::AddContentRule(&CheckSaveLocation), true);
}  // namespace

void SaveData::Save() {
    OnBeforeSave();
    // Must come before the write, which would otherwise replace the only copy of the unreadable
    // file.
    if (_unreadable) KeepUnreadableFile();
    SerializationManager::SaveToJson(*this, _saveFileConfig.GetFilePath(),
                                     SerializationManager::ExistingFileResolveMode::Replace);
    OnAfterSave();
}

bool SaveData::Load() {
    OnBeforeLoad();
    const std::string path = _saveFileConfig.GetFilePath();
    bool ok = SerializationManager::OverwriteFromJson(*this, path);
    // Nothing is written here: the next Save() replaces a missing or bad file, after keeping a bad one.
    std::error_code ec;
    // A missing file is no loss, so only an existing regular file raises the flag. The link itself
    // is examined, not its target, so a symbolic link does not count.
    _unreadable = !ok && fs::is_regular_file(fs::symlink_status(path, ec));
    // Defaults go in before OnAfterLoad, which runs on failure too and so works on the reset
    // fields.
    if (!ok) ResetData();
    OnAfterLoad();
    return ok;
}

void SaveData::KeepUnreadableFile() {
    // Lowered before anything can return, so one failed load leads to one attempt at keeping the
    // file.
    _unreadable = false;
    const std::string path = _saveFileConfig.GetFilePath();
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    std::string aside = path + ".unreadable-" + date;
    // Tries the plain dated name, then the suffixes -2 to -99. The loop can end with the last name
    // also taken, hence the second check: on POSIX a rename would silently replace an earlier kept
    // file.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) && n < 100; ++n)
        aside = path + ".unreadable-" + date + "-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(aside, ec))) {
        tf::Log::Errorf("[Save] The file at {} could not be read and no name is free to keep it; it is replaced", path);
        return;
    }
    fs::rename(path, aside, ec);
    if (ec)
        tf::Log::Errorf("[Save] The file at {} could not be read nor kept aside: {}", path, ec.message());
    else
        tf::Log::Warningf("[Save] The file at {} could not be read; it is kept as {} and a new one is written",
                                     path, aside);
}

void SaveData::Delete() {
    const std::string path = _saveFileConfig.GetFilePath();
    DeleteFile(path);
    std::error_code ec;
    fs::remove(SafeFile::TempPathOf(path), ec);  // a write cut short by a crash may have left it
}

void SaveData::DeleteFile(const std::string& filePath) {
    std::error_code ec;
    auto status = fs::symlink_status(filePath, ec);
    // Folders and other special files are left alone. A symbolic link is removed itself, and its
    // target stays.
    if (ec || !(fs::is_regular_file(status) || fs::is_symlink(status))) return;
    fs::remove(filePath, ec);
    if (ec) tf::Log::Errorf("[Save] Error deleting the file at {}", filePath);
}

void SaveData::OnBeforeSave() {
    // Without a configuration field, the save keeps the location given through SetSaveFileConfig.
    if (FileConfiguration* config = SaveConfigField()) UseFileConfig(*config);
}

void SaveData::OnBeforeLoad() {
    if (FileConfiguration* config = SaveConfigField()) UseFileConfig(*config);
}

void SaveData::OnAfterLoad() {
    if (FileConfiguration* config = SaveConfigField()) KeepAuthoredFileConfig(*config);
}

namespace {
// The authored location, kept inside the data folder: a full path, an absolute folder or one that
// climbs out becomes the data folder itself, and a file name keeps only its last part.
FileConfiguration InsideDataFolder(const FileConfiguration& authored) {
    const fs::path folder = fs::path(authored.directory).lexically_normal();
    const bool climbs = !folder.empty() && *folder.begin() == "..";
    // "a/b" becomes "b", and "saves/" has no last part, so it falls back to the default name.
    std::string name = fs::path(authored.fileName).filename().string();
    if (name.empty() || name == "." || name == "..") name = "mySave";
    if (authored.directoryMode == DirectoryMode::RelativeToPersistentDataPath && !folder.is_absolute() && !climbs &&
        name == authored.fileName)
        return authored;
    FileConfiguration inside = authored;
    inside.directoryMode = DirectoryMode::RelativeToPersistentDataPath;
    // A folder that was acceptable is kept when only the name was wrong: "profiles" with "a/b"
    // gives "profiles" with "b".
    inside.directory = (folder.is_absolute() || climbs || authored.directoryMode != DirectoryMode::RelativeToPersistentDataPath)
                           ? std::string()
                           : authored.directory;
    inside.fileName = name;
    tf::Log::Warningf("[Save] The save location {} is outside the data folder; the save is kept at {}",
                      authored.GetFilePath().substr(0, 200), inside.GetFilePath());
    return inside;
}
}  // namespace

void SaveData::UseFileConfig(const FileConfiguration& saveConfig) {
    // Later calls ignore their argument, since a load may have overwritten the field it comes
    // from.
    if (!_authoredConfig) _authoredConfig = InsideDataFolder(saveConfig);
    _saveFileConfig = *_authoredConfig;
}

void SaveData::KeepAuthoredFileConfig(FileConfiguration& saveConfig) {
    if (!_authoredConfig || saveConfig == *_authoredConfig) return;
    tf::Log::Warningf(
        "[Save] The file at {} names another save location ({}); it is ignored and the save keeps its own",
        _saveFileConfig.GetFilePath(), saveConfig.GetFilePath());
    // Restoring the field also means the next save writes the remembered location into the file.
    saveConfig = *_authoredConfig;
}

}  // namespace MorvalenTools::Core::Save
