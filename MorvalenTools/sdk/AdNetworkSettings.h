// AdNetworkSettings: how the SDK's local ad network behaves (Resources/AdNetworkSettings.json). No real
// network is reachable from this build, so a simulated one stands in: each format becomes available
// after a load delay, or fails to fill and tries again later. `mode` picks the behaviour; the game's
// --ads flag overrides it for a run. Times are real seconds.
//   {"$type": "AdNetworkSettings", "mode": 1, "loadDelay": 2, "rewardedDuration": 5}
#pragma once

#include "engine/assets/Asset.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MorvalenTools::Sdk {

// Off: no ads at all. Fill: every request fills after loadDelay. NoFill: every request fails to fill.
// Slow: every request fills, after slowLoadDelay.
enum class AdNetworkMode { Off = 0, Fill = 1, NoFill = 2, Slow = 3 };

// "off", "fill", "nofill", "slow" (as the flag spells them); nothing for anything else.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view name);
const char* AdNetworkModeName(AdNetworkMode mode);

class AdNetworkSettings final : public tf::Asset {
public:
    int mode = static_cast<int>(AdNetworkMode::Fill);
    float loadDelay = 2;            // a request fills after this long
    float slowLoadDelay = 12;       // ... in the slow mode
    float retryDelay = 5;           // after a failed fill, the next try
    float interstitialCloseDelay = 1.5f;  // the close button of an interstitial appears after this long
    float rewardedDuration = 5;     // a rewarded video must play this long for its reward

    // No delay may be longer than this (seconds); none may be negative.
    static constexpr float kMaxDelay = 600;

    template <class V> void Fields(V& v) {
        v("mode", mode); v("loadDelay", loadDelay); v("slowLoadDelay", slowLoadDelay); v("retryDelay", retryDelay);
        v("interstitialCloseDelay", interstitialCloseDelay); v("rewardedDuration", rewardedDuration);
    }
    TF_VISIT_FIELDS
    // A mode the network does not know, or a negative or endless delay, is a content problem.
    void Validate(std::vector<std::string>& problems);
};

}  // namespace MorvalenTools::Sdk
