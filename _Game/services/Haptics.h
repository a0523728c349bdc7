// Haptics: light vibration, rate-limited. Off until the options switch it on (GameOptionsService).
//   if (Haptics::PlayHaptic()) ...     // false when off or less than 0.1 s of game time since the last
// The device has no vibration motor to drive here yet; a played haptic is recorded, not felt.
#pragma once

class Haptics {
public:
    static constexpr double MIN_DELAY_HAPTICS = 0.1;
    static constexpr bool AUTHORIZE_MORE_VIBRATION_FOR_ANDROID = false;
    static inline bool UseHaptics = false;

    // The light-impact preset, whatever the type; `force` skips the rate limit.
    static bool PlayHaptic(int type = 0, bool force = false);
    static double LastHapticTime() { return _lastHapticTime; }

private:
    static inline double _lastHapticTime = 0;
};
