/*
 * Turns a haptic preset into a pattern of vibration times and a strength, and plays it through a
 * backend if one is set. When there is no backend, or it returns false, the pattern is written to
 * the log instead.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <cmath>

namespace tf {

// Even entries vibrate and odd ones are pauses, so Success (20, 60, 40) gives 60 ms.
int HapticPattern::onTime() const {
    int t = 0;
    for (int i = 0; i < count; i += 2) t += ms[static_cast<std::size_t>(i)];
    return t;
}

// Indexed by the preset's value, so the order must match the enum; the unsigned cast sends
// negative values to "Unknown" too.
const char* Haptics::Name(HapticPreset p) {
    static const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                  "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact"};
    const auto i = static_cast<unsigned>(p);
    return i < sizeof names / sizeof names[0] ? names[i] : "Unknown";
}

// The second number must equal the count of times listed, since onTime stops there.
HapticPattern Haptics::Pattern(HapticPreset p) {
    switch (p) {
        case HapticPreset::Selection: return {{8}, 1, 0.3f};
        case HapticPreset::Success: return {{20, 60, 40}, 3, 0.6f};
        case HapticPreset::Warning: return {{40, 80, 40}, 3, 0.75f};
        case HapticPreset::Failure: return {{50, 50, 50, 50, 80}, 5, 0.85f};
        case HapticPreset::LightImpact: return {{15}, 1, 0.4f};
        case HapticPreset::MediumImpact: return {{25}, 1, 0.65f};
        case HapticPreset::HeavyImpact: return {{60, 40, 30}, 3, 1.f};
        case HapticPreset::RigidImpact: return {{10}, 1, 0.9f};
        case HapticPreset::SoftImpact: return {{35}, 1, 0.3f};
    }
    return {{15}, 1, 0.4f};
}

// Success reads "20, 60, 40 ms at 60 %".
std::string Haptics::Describe(HapticPreset preset) {
    const HapticPattern pattern = Pattern(preset);
    std::string out;
    for (int step : pattern.steps()) {
        if (!out.empty()) out += ", ";
        out += std::to_string(step);
    }
    return out + " ms at " + std::to_string(static_cast<int>(std::lround(pattern.strength * 100))) + " %";
}

// Counted before the backend is tried, so logged plays count too.
void Haptics::Play(HapticPreset preset) {
    ++played_;
    if (backend_ && backend_(preset)) return;
    Log::Infof("[Haptics] {}: {} (no vibration on this device)", Name(preset), Describe(preset));
}

}  // namespace tf
