// GameOptionsService: the front through which the player's options change (sound, music, vibration,
// the language and the comfort options). Each change is applied at
// once (the audio manager's channel mute, the haptics switch), stored in UserSave.GameOptions and saved.
//   GameOptionsService::ToggleSound();      // -> the new IsSoundMuted
//   if (GameOptionsService::HapticsEnabled()) ...
#pragma once

#include <string>

class GameOptionData;

class GameOptionsService {
public:
    static bool IsSoundMuted();
    static bool IsMusicMuted();
    static bool HapticsEnabled();

    static void MuteSound(bool value);
    static void MuteMusic(bool value);
    static void EnableHaptics(bool value);
    static bool ToggleSound();
    static bool ToggleMusic();
    static bool ToggleHaptics();

    // The language shown ("en", "de", ...); choosing one keeps it in the options.
    static std::string Language();
    static void SetLanguage(const std::string& code);
    // The next shipped language after the current one (the options panel's language button).
    static std::string NextLanguage();

    static bool ReducedMotion();
    static bool HighContrastSeams();
    static bool LargerText();
    static void SetReducedMotion(bool value);
    static void SetHighContrastSeams(bool value);
    static void SetLargerText(bool value);

    // Applies the kept language (unless --lang chose one for this run) and the comfort options: after
    // the user save is loaded.
    static void ApplyKept(const GameOptionData& options);
};
