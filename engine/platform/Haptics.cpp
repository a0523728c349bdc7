/*
 * Counts each requested preset, offers it to the back end, and logs its name when there is none or
 * it returns false.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

namespace tf {

const char* Haptics::Name(HapticPreset p) {
    // Must follow the order of HapticPreset, whose value is the index; values out of range,
    // negatives included, give "Unknown".
    static const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                  "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact"};
    const auto i = static_cast<unsigned>(p);
    return i < sizeof names / sizeof names[0] ? names[i] : "Unknown";
}

void Haptics::Play(HapticPreset preset) {
    ++played_;
    if (backend_ && backend_(preset)) return;
    Log::Infof("[Haptics] {} (no vibration on this device)", Name(preset));
}

}  // namespace tf
