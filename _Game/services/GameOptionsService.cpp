/*
 * Applies a changed option to the running game, then writes it into UserSave and saves. Sound,
 * music and haptics are read back from the save, or from GameOptionData's defaults when there is
 * none, while the comfort options are read from tf::Accessibility's live state. ApplyKept goes the
 * other way, pushing a loaded record's language and comfort options into the game without saving.
 */
#include "_Game/services/GameOptionsService.h"

#include "MorvalenTools/audio/AudioManager.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "_Game/services/Haptics.h"
#include "MorvalenTools/localization/Strings.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {
namespace Audio = MorvalenTools::AudioManager;
using MorvalenTools::Localization::Strings;

// Every text lays itself out again (a keyed text also reads its key again).
void RelayoutTexts() {
    for (tf::Text* text : tf::FindObjectsOfType<tf::Text>(true)) text->SetVerticesDirty();
}

void ApplyComfort(const GameOptionData& o) {
    // Set may change the scale, so the old one is taken first; texts are laid out again only when
    // it differs.
    const float before = tf::Accessibility::textScale;
    tf::Accessibility::Set(o.ReducedMotion, o.HighContrastSeams, o.LargerText);
    if (before != tf::Accessibility::textScale) RelayoutTexts();
}

// The options record, or null (logged) when there is no user save to keep them in.
UserSave* User() {
    UserSave* user = SaveMaster::GetSave<UserSave>();
    if (!user) tf::Log::Error("[GameOptions] there is no UserSave to keep the options in");
    return user;
}

void Store(bool GameOptionData::*option, bool value) {
    // The member pointer picks the single field to change, leaving the rest of the record alone.
    // With no save, User logs the error and nothing is kept.
    if (UserSave* user = User()) {
        user->GameOptions.*option = value;
        user->Save();
    }
}

// One comfort option changed: kept, then applied with the other two as they stand.
void SetComfort(bool GameOptionData::*option, bool value) {
    // Accessibility::Set takes the three options together, so the other two come from the live
    // state. The remaining fields of this record are mere defaults, which is why Store gets one
    // field and not the whole record.
    GameOptionData o;
    o.ReducedMotion = tf::Accessibility::reducedMotion;
    o.HighContrastSeams = tf::Accessibility::highContrast;
    o.LargerText = tf::Accessibility::textScale > 1.f;
    o.*option = value;
    Store(option, value);
    ApplyComfort(o);
}

}  // namespace

bool GameOptionsService::IsSoundMuted() {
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
    // Read back from the save rather than assumed: without a UserSave this is the default,
    // whatever was asked.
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

std::string GameOptionsService::Language() { return Strings::Language(); }

void GameOptionsService::SetLanguage(const std::string& code) {
    // A refused code leaves the texts, the override and the save untouched.
    if (!Strings::SetLanguage(code)) return;
    Strings::SetOverride({});  // the player's choice from now on
    RelayoutTexts();
    if (UserSave* user = User()) {
        user->GameOptions.Language = code;
        user->Save();
    }
}

std::string GameOptionsService::NextLanguage() {
    const auto& all = Strings::kLanguages;
    auto it = std::find(all.begin(), all.end(), Strings::Language());
    // The increment runs only when the language was found. From the last entry it reaches the end
    // and wraps to the first; an unlisted language also gives the first. The list must not be
    // empty.
    if (it == all.end() || ++it == all.end()) it = all.begin();
    return std::string(*it);
}

bool GameOptionsService::ReducedMotion() { return tf::Accessibility::reducedMotion; }
bool GameOptionsService::HighContrastSeams() { return tf::Accessibility::highContrast; }
bool GameOptionsService::LargerText() { return tf::Accessibility::textScale > 1.f; }

void GameOptionsService::SetReducedMotion(bool value) { SetComfort(&GameOptionData::ReducedMotion, value); }
void GameOptionsService::SetHighContrastSeams(bool value) { SetComfort(&GameOptionData::HighContrastSeams, value); }
void GameOptionsService::SetLargerText(bool value) { SetComfort(&GameOptionData::LargerText, value); }

void GameOptionsService::ApplyKept(const GameOptionData& options) {
    // The tests run left to right, so the language is switched only when no override is in force
    // and the kept one is set and differs from the current one. Strings is called directly, since
    // this class's own SetLanguage would save the options again.
    if (Strings::Override().empty() && !options.Language.empty() && options.Language != Strings::Language() &&
        Strings::SetLanguage(options.Language))
        RelayoutTexts();
    ApplyComfort(options);
}
