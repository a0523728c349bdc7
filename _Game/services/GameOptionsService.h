// GameOptionsService: the front through which the player's options change. Each change is applied at
// once (the audio manager's channel mute, the haptics switch), stored in UserSave.GameOptions and saved.
//   GameOptionsService::ToggleSound();      // -> the new IsSoundMuted
//   if (GameOptionsService::HapticsEnabled()) ...
#pragma once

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
};
