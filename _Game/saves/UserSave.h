// UserSave: how the game is used: the number of starts, when it was last played, and the options.
#pragma once

#include "MorvalenTools/save/SaveData.h"
#include "_Game/saves/GameOptionData.h"
#include "_Game/saves/SerializedDate.h"

class UserSave : public MorvalenTools::Core::Save::SaveData {
public:
    MorvalenTools::Core::Save::FileConfiguration saveConfig;
    int SessionCount = 0;
    SerializedDate LastTimePlayed;
    GameOptionData GameOptions;

    void SaveInEditor() { Save(); }
    void LoadInEditor() { Load(); }
    void DeleteFileInEditor() { Delete(); }

    void ResetData() override;
    void OnAfterLoad() override;
    MorvalenTools::Core::Save::FileConfiguration* SaveConfigField() override { return &saveConfig; }

    template <class V>
    void Fields(V& v) {
        SaveData::Fields(v);
        v("saveConfig", saveConfig);
        v("SessionCount", SessionCount);
        v("LastTimePlayed", LastTimePlayed);
        v("GameOptions", GameOptions);
    }
    TF_VISIT_FIELDS
};
