// UserTracker: follows whether the player is active (focus and not paused), times the session and the
// activity, and saves the user save when the application loses focus or quits (when the scene says so).
//   UserTracker::Instance()->OnUserActivityChange.Add([](bool active) { ... });
#pragma once

#include "MorvalenTools/core/Singleton.h"
#include "engine/core/Event.h"

#include <chrono>

class UserTracker final : public MorvalenTools::Core::DesignPatterns::Singleton<UserTracker> {
public:
    using Clock = std::chrono::system_clock;
    static constexpr MorvalenTools::Core::DesignPatterns::SingletonAttribute Policies{
        MorvalenTools::Core::DesignPatterns::DontDestroyOnLoadMode::Enable,
        MorvalenTools::Core::DesignPatterns::MultipleInstanceMode::Ignore,
        MorvalenTools::Core::DesignPatterns::AutoCreateMode::Enable,
        MorvalenTools::Core::DesignPatterns::DestroyMode::GameObject};

    bool _autoSaveWhenAppLoseFocus = false;
    bool IsUserActive = true;
    tf::Event<> OnPlayerQuitApp;
    tf::Event<bool> OnUserActivityChange;
    Clock::time_point SessionStartDate;

    template <class V> void Fields(V& v) { v("_autoSaveWhenAppLoseFocus", _autoSaveWhenAppLoseFocus); }
    TF_VISIT_FIELDS

    static bool AutoSaveWhenAppLoseFocus();
    double SessionDuration() const;
    double InactivityDuration() const;
    double ActivityDuration() const;
    void OnPlayerBecomeActive(bool isActive);
    void Save();

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static double Since(Clock::time_point t);
    Clock::time_point _lastActiveDate, _lastInactiveDate;
};
