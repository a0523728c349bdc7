// ScriptableSaveData: the toolkit's general-purpose save asset: its own file configuration and a level.
#pragma once

#include "MorvalenTools/save/SaveData.h"

#include <chrono>

namespace MorvalenTools::Core::Save {

class ScriptableSaveData : public SaveData {
public:
    FileConfiguration saveConfig;
    int currentLevel = 0;
    // When this object was last written (not persisted).
    std::chrono::system_clock::time_point lastSaveDate{};

    void ResetData() override;
    void OnAfterSave() override;
    FileConfiguration* SaveConfigField() override { return &saveConfig; }

    void SaveInEditor() { Save(); }
    void LoadInEditor() { Load(); }
    void DeleteFileInEditor() { Delete(); }

    template <class V>
    void Fields(V& v) {
        SaveData::Fields(v);
        v("saveConfig", saveConfig);
        v("currentLevel", currentLevel);
    }
    TF_VISIT_FIELDS
};

}  // namespace MorvalenTools::Core::Save
