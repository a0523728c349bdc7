// Fuzzes the ad network's settings as the SDK reads them: any text as Resources/AdNetworkSettings.json.
// After the class's range rules every mode is one the network knows and every delay a finite,
// non-negative time the pacing can wait for.
#include "MorvalenTools/sdk/AdNetworkSettings.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <cstdlib>

using MorvalenTools::Sdk::AdNetworkSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::JsonDocument json;
    std::string error;
    if (!json.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error) || !json.root().IsObject())
        return 0;
    AdNetworkSettings settings;
    tf::ReadOptions options;
    options.reportUnknown = true;
    options.resolveAssets = false;
    tf::RecordRef record{&settings, [](void* o, tf::FieldVisitor& v) { static_cast<tf::Asset*>(o)->Visit(v); }};
    tf::ReadResult read = tf::JsonOverwriter::Overwrite(json.root(), record, options);
    tf::TypeRegistry::Validate(settings, read.problems);
    if (settings.mode < 0 || settings.mode > 3) std::abort();
    for (float delay : {settings.loadDelay, settings.slowLoadDelay, settings.retryDelay, settings.interstitialCloseDelay,
                        settings.rewardedDuration})
        if (!std::isfinite(delay) || delay < 0 || delay > AdNetworkSettings::kMaxDelay) std::abort();
    return 0;
}
