// Haptics: short vibrations by named preset. Each preset has its own pattern: alternating on and off
// times in milliseconds (starting with on) and a strength for motors that have one. The platform
// installs a back end where the device has a vibration motor (navigator.vibrate in the browser, SDL's
// haptic device on the desktop when one is plugged in); without one, Play logs what it would play and
// does nothing else, so the game behaves the same everywhere.
//   Haptics::Play(HapticPreset::LightImpact);
//   Haptics::Pattern(HapticPreset::Success).steps();   // {20, 60, 40}
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

namespace tf {

enum class HapticPreset { Selection = 0, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

struct HapticPattern {
    std::array<int, 5> ms{};  // on, off, on, off, on
    int count = 0;
    float strength = 0.5f;  // 0..1
    std::span<const int> steps() const { return {ms.data(), static_cast<std::size_t>(count)}; }
    // The time the motor runs, off steps left out.
    int onTime() const;
};

class Haptics {
public:
    static void Play(HapticPreset preset);
    static const char* Name(HapticPreset preset);
    static HapticPattern Pattern(HapticPreset preset);
    // "20, 60, 40 ms at 60 %".
    static std::string Describe(HapticPreset preset);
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
