// GameOptionData: the player's sound, music and haptics options, kept in the user save.
#pragma once

class GameOptionData {
public:
    bool IsSoundMuted = false;
    bool IsMusicMuted = false;
    bool HapticsEnabled = true;

    void Reset() { *this = GameOptionData{}; }

    template <class V>
    void Fields(V& v) {
        v("IsSoundMuted", IsSoundMuted);
        v("IsMusicMuted", IsMusicMuted);
        v("HapticsEnabled", HapticsEnabled);
    }

    friend bool operator==(const GameOptionData&, const GameOptionData&) = default;
};
