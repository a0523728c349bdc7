// Haptics: short vibrations by named preset. The platform installs a back end where the device has a
// vibration motor (SDL's rumble on the desktop and Android later); without one, Play logs the preset
// and does nothing, so the game behaves the same everywhere.
//   Haptics::Play(HapticPreset::LightImpact);
#pragma once

#include <functional>

namespace tf {

enum class HapticPreset { Selection = 0, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

class Haptics {
public:
    static void Play(HapticPreset preset);
    static const char* Name(HapticPreset preset);
    // The device's player (true when it vibrated); empty: the logged no-op.
    static void SetBackend(std::function<bool(HapticPreset)> backend) { backend_ = std::move(backend); }
    static bool hasBackend() { return static_cast<bool>(backend_); }
    // Presets requested since the start (tests and the debug panel read it).
    static int playedCount() { return played_; }

private:
    static inline std::function<bool(HapticPreset)> backend_;
    static inline int played_ = 0;
};

}  // namespace tf
