// SaveData: the base of every save object. A save object is a settings asset tied to one file:
// Load() overwrites its persisted fields from the file, Save() writes them all back as one JSON line.
//   class LevelSave : public SaveData { public: FileConfiguration saveConfig; int level = 0;
//       FileConfiguration* SaveConfigField() override { return &saveConfig; }
//       template <class V> void Fields(V& v) { SaveData::Fields(v); v("saveConfig", saveConfig); v("level", level); }
//       TF_VISIT_FIELDS };
// A save that keeps its file configuration in a field names it with SaveConfigField; the base hooks
// then read and write the file it names (OnBeforeLoad, OnBeforeSave) and keep it as authored
// (OnAfterLoad). A subclass that overrides a hook calls the base first.
// The in-memory object is the truth; the file is a copy written after each change. A missing or bad file
// leaves the object at its ResetData() defaults, and a failed write is logged and retried by the next Save.
#pragma once

#include "MorvalenTools/save/FileConfiguration.h"
#include "engine/assets/Asset.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace MorvalenTools::Core::Save {

class SaveData : public tf::Asset {
public:
    ~SaveData() override = 0;  // abstract: only its subclasses are save objects

    static constexpr std::string_view defaultSaveExtension = "save";
    static constexpr std::string_view defaultSaveSubFolder = "";

    // A format version carried in every file; authored with the asset, never changed by code.
    int _version = 0;

    // The file this object is read from and written to (not persisted).
    const FileConfiguration& saveFileConfig() const { return _saveFileConfig; }
    void SetSaveFileConfig(FileConfiguration config) { _saveFileConfig = std::move(config); }

    // Puts default values into the persisted fields.
    virtual void ResetData() {}
    virtual void OnBeforeSave();
    virtual void OnAfterSave() {}
    virtual void OnBeforeLoad();
    virtual void OnAfterLoad();
    // The persisted field holding this save's own file configuration, or null.
    virtual FileConfiguration* SaveConfigField() { return nullptr; }

    void Save();
    // False when the file was missing or unreadable; the object then holds its ResetData() defaults.
    bool Load();
    void Delete();
    static void DeleteFile(const std::string& filePath);

    // A new save made at run time, tied to "<persistent data>/<saveName>.save".
    template <class T>
    static std::shared_ptr<T> Create(std::string_view saveName) {
        auto save = std::make_shared<T>();
        save->SetSaveFileConfig(FileConfiguration(DirectoryMode::RelativeToPersistentDataPath,
                                                  std::string(defaultSaveSubFolder), std::string(saveName),
                                                  std::string(defaultSaveExtension)));
        return save;
    }

    template <class V>
    void Fields(V& v) {
        v("_version", _version);
    }
    TF_VISIT_FIELDS

private:
    // The first call records the configuration as authored; from then on that is the file the object
    // reads and writes, whatever a loaded file says.
    void UseFileConfig(const FileConfiguration& saveConfig);
    // A configuration read from the file that differs from the authored one is put back (with a
    // warning), so an edited file cannot send the game's writes elsewhere.
    void KeepAuthoredFileConfig(FileConfiguration& saveConfig);

    // Before the first write over a file that failed to load, it is moved aside
    // ("player.save.unreadable-2026-12-24"): a permission slip or a newer format never erases progress.
    void KeepUnreadableFile();

    FileConfiguration _saveFileConfig;
    std::optional<FileConfiguration> _authoredConfig;
    bool _unreadable = false;  // the last Load found a file it could not read
};

}  // namespace MorvalenTools::Core::Save
