/*
 * Reads and changes the player's sound, music and haptics options. The getters read UserSave, and
 * each setter first applies the value to the running game, then passes it to Store, which writes
 * it into the save and saves it. The toggles are built from a getter and a setter.
 */
#include "_Game/services/GameOptionsService.h"

#include "MorvalenTools/audio/AudioManager.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "_Game/services/Haptics.h"
#include "engine/core/Log.h"

namespace {
namespace Audio = MorvalenTools::AudioManager;

// The options record, or null (logged) when there is no user save to keep them in.
UserSave* User() {
    UserSave* user = SaveMaster::GetSave<UserSave>();
    if (!user) tf::Log::Error("[GameOptions] there is no UserSave to keep the options in");
    return user;
}

// The pointer to member picks which option to write, so all three setters share this one path.
// Without a user save nothing is stored, and User() logs the error.
void Store(bool GameOptionData::*option, bool value) {
    if (UserSave* user = User()) {
        user->GameOptions.*option = value;
        user->Save();
    }
}
}  // namespace

bool GameOptionsService::IsSoundMuted() {
    // The getters ask SaveMaster directly and not through User(), so a missing save logs nothing
    // here and the answer is the option's default.
    UserSave* user = SaveMaster::GetSave<UserSave>();
    return user ? user->GameOptions.IsSoundMuted : GameOptionData{}.IsSoundMuted;
}

bool GameOptionsService::IsMusicMuted() {
    UserSave* user = SaveMaster::GetSave<UserSave>();
    return user ? user->GameOptions.IsMusicMuted : GameOptionData{}.IsMusicMuted;
}

bool GameOptionsService::HapticsEnabled() {
    UserSave* user = SaveMaster::GetSave<UserSave>();
    return user ? user->GameOptions.HapticsEnabled : GameOptionData{}.HapticsEnabled;
}

void GameOptionsService::MuteSound(bool value) {
    // Without an audio manager the mute is skipped, but the choice is still stored.
    if (auto* manager = Audio::AudioManager::Instance()) manager->Mute(Audio::Channels::SFX, value);
    Store(&GameOptionData::IsSoundMuted, value);
}

void GameOptionsService::MuteMusic(bool value) {
    if (auto* manager = Audio::AudioManager::Instance()) manager->Mute(Audio::Channels::Music, value);
    Store(&GameOptionData::IsMusicMuted, value);
}

void GameOptionsService::EnableHaptics(bool value) {
    Haptics::UseHaptics = value;
    Store(&GameOptionData::HapticsEnabled, value);
}

bool GameOptionsService::ToggleSound() {
    MuteSound(!IsSoundMuted());
    // Read back after the change, so the caller gets what the save now holds.
    return IsSoundMuted();
}

bool GameOptionsService::ToggleMusic() {
    MuteMusic(!IsMusicMuted());
    return IsMusicMuted();
}

bool GameOptionsService::ToggleHaptics() {
    EnableHaptics(!HapticsEnabled());
    return HapticsEnabled();
}
