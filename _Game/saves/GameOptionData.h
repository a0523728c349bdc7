// GameOptionData: the player's sound, music and haptics options, kept in the user save.
#pragma once

#include <string>

class GameOptionData {
public:
    bool IsSoundMuted = false;
    bool IsMusicMuted = false;
    bool HapticsEnabled = true;
    // The language the player chose in the options ("de"); empty: the system's.
    std::string Language;
    bool ReducedMotion = false;
    bool HighContrastSeams = false;
    bool LargerText = false;

    void Reset() { *this = GameOptionData{}; }

    template <class V>
    void Fields(V& v) {
        v("IsSoundMuted", IsSoundMuted);
        v("IsMusicMuted", IsMusicMuted);
        v("HapticsEnabled", HapticsEnabled);
        v("Language", Language);
        v("ReducedMotion", ReducedMotion);
        v("HighContrastSeams", HighContrastSeams);
        v("LargerText", LargerText);
    }

    friend bool operator==(const GameOptionData&, const GameOptionData&) = default;
};
