/*
 * Registers UserSave and resets it, stamping the last-played date with the current time.
 */
#include "_Game/saves/UserSave.h"

#include "engine/reflect/TypeRegistry.h"

TF_REGISTER_TYPE(UserSave, "UserSave", "UserSave");

void UserSave::ResetData() {
    SaveData::ResetData();
    SessionCount = 0;
    LastTimePlayed.Set(std::chrono::system_clock::now());
    GameOptions.Reset();
}
