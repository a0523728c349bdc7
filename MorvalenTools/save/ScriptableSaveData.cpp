/*
 * Adds a resettable level and an in-memory save time to the base save behaviour.
 */
#include "MorvalenTools/save/ScriptableSaveData.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Core::Save {

TF_REGISTER_TYPE(ScriptableSaveData, "ScriptableSaveData", "MorvalenTools.Core.Save.ScriptableSaveData");

void ScriptableSaveData::ResetData() {
    SaveData::ResetData();
    // Only the level is reset; saveConfig and lastSaveDate keep their values.
    currentLevel = 0;
}

void ScriptableSaveData::OnAfterSave() {
    SaveData::OnAfterSave();
    lastSaveDate = std::chrono::system_clock::now();
}

}  // namespace MorvalenTools::Core::Save
