/*
 * Compares the running version with the stored one and tells the subscribers when they differ.
 * WhenUpdated either calls back at once, subscribes to the live instance, or parks the callback in
 * pending_ when there is no instance. Awake then hands the parked callbacks to the event and runs
 * Check.
 */
#include "_Game/services/AppVersion.h"

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

TF_REGISTER_TYPE(AppVersion, "AppVersion");

namespace {
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] {
    AppVersion::hasBeenUpdated = false;
    AppVersion::previousVersion.clear();
    AppVersion::currentVersion.clear();
    AppVersion::isInitialized = false;
}), true);
}  // namespace

void AppVersion::WhenUpdated(Callback callback) {
    if (!callback) return;
    if (isInitialized && hasBeenUpdated) {
        callback(previousVersion, currentVersion);
        return;
    }
    if (AppVersion* self = Instance())
        self->whenUpdated.Add([callback](const std::string& a, const std::string& b) { callback(a, b); });
    else
        pending_.push_back(std::move(callback));
}

void AppVersion::Awake() {
    SingletonAutoInitialize<AppVersion>::Awake();
    // This has to come before Check, which raises the event and then clears it; callbacks moved
    // afterwards would miss the result.
    for (auto& c : pending_) whenUpdated.Add([c](const std::string& a, const std::string& b) { c(a, b); });
    pending_.clear();
    Check();
}

void AppVersion::Check() {
    previousVersion = tf::PlayerPrefs::GetString(kPrefsKey, "0.0.0");
    currentVersion = tf::Application::version();
    hasBeenUpdated = previousVersion != currentVersion;
    isInitialized = true;
    if (hasBeenUpdated) whenUpdated.TakeAll().Invoke(previousVersion, currentVersion);
    // Subscribers are dropped even when no update was found.
    whenUpdated.Clear();
    tf::PlayerPrefs::SetString(kPrefsKey, currentVersion);
}
