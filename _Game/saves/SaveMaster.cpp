#include "_Game/saves/SaveMaster.h"

#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/UserSave.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <typeinfo>

TF_REGISTER_TYPE(SaveMaster, "SaveMaster", "SaveMaster");

namespace {
[[maybe_unused]] const bool kRequired =
    (tf::RequireContentFile("Resources/SaveMaster.json", "it lists the game's saves; without it nothing is dealt"), true);
}  // namespace

void SaveMaster::Validate(std::vector<std::string>& problems) {
    bool player = false;
    for (const auto& ref : _saves) player = player || dynamic_cast<PlayerSave*>(ref.get()) != nullptr;
    if (!player) problems.push_back("_saves: lists no PlayerSave (the puzzle records its weapons there)");
}

namespace {
// The SaveMaster asset names its saves by class; using the classes here keeps their registration in
// any program that has SaveMaster, even when nothing else refers to them yet.
[[maybe_unused]] const std::type_info* const kSaveClasses[] = {&typeid(PlayerSave), &typeid(UserSave)};
}  // namespace

const std::vector<tf::AssetRef<MorvalenTools::Core::Save::SaveData>>& SaveMaster::Saves() {
    static const std::vector<tf::AssetRef<MorvalenTools::Core::Save::SaveData>> none;
    SaveMaster* master = Instance();
    return master ? master->_saves : none;
}

void SaveMaster::LoadAll() {
    if (!Instance()) {
        tf::Log::Error("[Save] No SaveMaster settings asset was loaded: the game has no saves");
        return;
    }
    for (const auto& save : Saves())
        if (save) save->Load();
}
