// SaveMaster: the registry of the game's save objects, a settings asset loaded by resource name
// ("SaveMaster") before the first scene. `_saves` lists the save assets in load order.
//   SaveMaster::LoadAll();                          // once, at start-up
//   PlayerSave* player = SaveMaster::GetSave<PlayerSave>();
#pragma once

#include "MorvalenTools/core/SingletonScriptableObject.h"
#include "MorvalenTools/save/SaveData.h"
#include "engine/assets/AssetRef.h"

#include <string>
#include <typeinfo>
#include <vector>

class SaveMaster : public MorvalenTools::Core::DesignPatterns::SingletonScriptableObject<SaveMaster> {
public:
    static constexpr MorvalenTools::Core::DesignPatterns::SingletonScriptableObjectAttribute Resource{"SaveMaster"};

    std::vector<tf::AssetRef<MorvalenTools::Core::Save::SaveData>> _saves;

    // The registry's list (empty when the SaveMaster asset was not found).
    static const std::vector<tf::AssetRef<MorvalenTools::Core::Save::SaveData>>& Saves();
    // Loads every save, in list order; a missing or bad file leaves that save at its defaults.
    static void LoadAll();
    // The first save whose class is exactly T (a subclass does not match), or null.
    template <class T>
    static T* GetSave() {
        for (const auto& ref : Saves()) {
            MorvalenTools::Core::Save::SaveData* save = ref.get();
            if (save && typeid(*save) == typeid(T)) return static_cast<T*>(save);
        }
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("_saves", _saves);
    }
    TF_VISIT_FIELDS

    void Validate(std::vector<std::string>& problems);
};
