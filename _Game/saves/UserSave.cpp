#include "_Game/saves/UserSave.h"

#include "_Game/services/GameOptionsService.h"
#include "engine/reflect/TypeRegistry.h"

TF_REGISTER_TYPE(UserSave, "UserSave", "UserSave");

void UserSave::ResetData() {
    SaveData::ResetData();
    SessionCount = 0;
    LastTimePlayed.Set(std::chrono::system_clock::now());
    GameOptions.Reset();
}

void UserSave::OnAfterLoad() {
    SaveData::OnAfterLoad();
    GameOptionsService::ApplyKept(GameOptions);  // the kept language and comfort options
}
