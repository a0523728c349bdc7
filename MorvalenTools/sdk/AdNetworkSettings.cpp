/*
 * Translates ad network modes to and from their flag names and checks the ranges of a loaded
 * settings asset.
 */
#include "MorvalenTools/sdk/AdNetworkSettings.h"

#include "engine/reflect/FieldChecks.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Sdk {

// Registers the name that the asset's "$type" member carries.
TF_REGISTER_TYPE(AdNetworkSettings, "AdNetworkSettings");

std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view name) {
    // Compares with AdNetworkModeName, so the spellings live in one place. The match is exact:
    // "Fill" gives nothing. A new mode must be added to this list as well.
    for (AdNetworkMode m : {AdNetworkMode::Off, AdNetworkMode::Fill, AdNetworkMode::NoFill, AdNetworkMode::Slow})
        if (name == AdNetworkModeName(m)) return m;
    return std::nullopt;
}

const char* AdNetworkModeName(AdNetworkMode mode) {
    switch (mode) {
    case AdNetworkMode::Off: return "off";
    case AdNetworkMode::Fill: return "fill";
    case AdNetworkMode::NoFill: return "nofill";
    case AdNetworkMode::Slow: return "slow";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "?";
}

}  // namespace MorvalenTools::Sdk

namespace MorvalenTools::Sdk {

void AdNetworkSettings::Validate(std::vector<std::string>& problems) {
    // The bounds rely on Off and Slow being the lowest and highest values.
    tf::KeepInRange(problems, "mode", mode, static_cast<int>(AdNetworkMode::Off), static_cast<int>(AdNetworkMode::Slow));
    tf::KeepInRange(problems, "loadDelay", loadDelay, 0.f, kMaxDelay);
    tf::KeepInRange(problems, "slowLoadDelay", slowLoadDelay, 0.f, kMaxDelay);
    tf::KeepInRange(problems, "retryDelay", retryDelay, 0.f, kMaxDelay);
    tf::KeepInRange(problems, "interstitialCloseDelay", interstitialCloseDelay, 0.f, kMaxDelay);
    tf::KeepInRange(problems, "rewardedDuration", rewardedDuration, 0.f, kMaxDelay);
}

}  // namespace MorvalenTools::Sdk
