// Haptics: the game's light vibration, rate-limited. Off until UseHaptics is set (the options menu);
// a request within MIN_DELAY_HAPTICS of game time after the last one is dropped unless forced.
//   Haptics::PlayHaptic(tf::HapticPreset::Selection);   // every preset plays the light impact
#pragma once

#include "engine/platform/Haptics.h"

class Haptics {
public:
    static constexpr double MIN_DELAY_HAPTICS = 0.1;
    static constexpr bool AUTHORIZE_MORE_VIBRATION_FOR_ANDROID = false;
    static inline bool UseHaptics = false;
    static inline double _lastHapticTime = 0;

    // True when a vibration was played.
    static bool PlayHaptic(tf::HapticPreset type = tf::HapticPreset::LightImpact, bool force = false);
    // A preset of its own for the game's big moments (the mega attack's impact): not rate-limited,
    // still off while UseHaptics is.
    static bool PlayPreset(tf::HapticPreset preset);
};
