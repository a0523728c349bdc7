#include "MorvalenTools/save/SaveData.h"

#include "MorvalenTools/save/SafeFile.h"
#include "MorvalenTools/save/SerializationManager.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include "engine/reflect/TypeRegistry.h"

#include <filesystem>

namespace MorvalenTools::Core::Save {

namespace fs = std::filesystem;

TF_REGISTER_TYPE(SaveData, "SaveData", "MorvalenTools.Core.Save.SaveData");

SaveData::~SaveData() = default;

namespace {
// An authored absolute folder wins (the file goes where it says), but a shipped save should stay in
// the player's data folder: anything else is reported by the content check.
void CheckSaveLocation(tf::Asset& asset, std::vector<std::string>& problems) {
    auto* save = dynamic_cast<SaveData*>(&asset);
    FileConfiguration* config = save ? save->SaveConfigField() : nullptr;
    if (!config) return;
    const fs::path folder = fs::path(config->directory).lexically_normal();
    const bool climbs = !folder.empty() && *folder.begin() == "..";
    if (config->directoryMode == DirectoryMode::RelativeToPersistentDataPath && !folder.is_absolute() && !climbs)
        return;
    std::string shown = config->directory.substr(0, 200);
    problems.push_back(fmt::format("saveConfig: the save location \"{}\" is outside the data folder", shown));
}

[[maybe_unused]] const bool kRule = (tf::AddContentRule(&CheckSaveLocation), true);
}  // namespace

void SaveData::Save() {
    OnBeforeSave();
    SerializationManager::SaveToJson(*this, saveFileConfig_.GetFilePath(),
                                     SerializationManager::ExistingFileResolveMode::Replace);
    OnAfterSave();
}

bool SaveData::Load() {
    OnBeforeLoad();
    bool ok = SerializationManager::OverwriteFromJson(*this, saveFileConfig_.GetFilePath());
    // Nothing is written here: the next Save() replaces a missing or bad file.
    if (!ok) ResetData();
    OnAfterLoad();
    return ok;
}

void SaveData::Delete() {
    const std::string path = saveFileConfig_.GetFilePath();
    DeleteFile(path);
    std::error_code ec;
    fs::remove(SafeFile::TempPathOf(path), ec);  // a write cut short by a crash may have left it
}

void SaveData::DeleteFile(const std::string& filePath) {
    std::error_code ec;
    auto status = fs::symlink_status(filePath, ec);
    if (ec || !(fs::is_regular_file(status) || fs::is_symlink(status))) return;
    fs::remove(filePath, ec);
    if (ec) tf::Log::Error("[Save] Error deleting the file at " + filePath);
}

void SaveData::OnBeforeSave() {
    if (FileConfiguration* config = SaveConfigField()) UseFileConfig(*config);
}

void SaveData::OnBeforeLoad() {
    if (FileConfiguration* config = SaveConfigField()) UseFileConfig(*config);
}

void SaveData::OnAfterLoad() {
    if (FileConfiguration* config = SaveConfigField()) KeepAuthoredFileConfig(*config);
}

void SaveData::UseFileConfig(const FileConfiguration& saveConfig) {
    if (!authoredConfig_) authoredConfig_ = saveConfig;
    saveFileConfig_ = *authoredConfig_;
}

void SaveData::KeepAuthoredFileConfig(FileConfiguration& saveConfig) {
    if (!authoredConfig_ || saveConfig == *authoredConfig_) return;
    tf::Log::Warning(fmt::format(
        "[Save] The file at {} names another save location ({}); it is ignored and the save keeps its own",
        saveFileConfig_.GetFilePath(), saveConfig.GetFilePath()));
    saveConfig = *authoredConfig_;
}

}  // namespace MorvalenTools::Core::Save
