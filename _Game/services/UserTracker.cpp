/*
 * Records when the player turned active or inactive and derives the session and activity times
 * from those dates. Focus and pause changes both go through OnPlayerBecomeActive, which stamps the
 * matching date before it raises the event.
 */
#include "_Game/services/UserTracker.h"

#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "engine/reflect/TypeRegistry.h"

TF_REGISTER_TYPE(UserTracker, "UserTracker");

void UserTracker::Awake() {
    Singleton<UserTracker>::Awake();
    SessionStartDate = _lastActiveDate = _lastInactiveDate = Clock::now();
}

bool UserTracker::AutoSaveWhenAppLoseFocus() {
    UserTracker* t = Instance();
    return t && t->_autoSaveWhenAppLoseFocus;
}

// This is wall-clock time, so a change of the system clock shifts the durations.
double UserTracker::Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double UserTracker::SessionDuration() const { return Since(SessionStartDate); }
double UserTracker::InactivityDuration() const { return IsUserActive ? 0 : Since(_lastInactiveDate); }
double UserTracker::ActivityDuration() const { return IsUserActive ? Since(_lastActiveDate) : 0; }

void UserTracker::OnPlayerBecomeActive(bool isActive) {
    IsUserActive = isActive;
    (isActive ? _lastActiveDate : _lastInactiveDate) = Clock::now();
    OnUserActivityChange.Invoke(isActive);
}

void UserTracker::Save() {
    UserSave* save = SaveMaster::GetSave<UserSave>();
    if (!save) return;
    save->LastTimePlayed.Set(Clock::now());
    save->Save();
}

// Losing focus only records inactivity; the automatic save is left to pause and quit.
void UserTracker::OnApplicationFocus(bool hasFocus) { OnPlayerBecomeActive(hasFocus); }

void UserTracker::OnApplicationPause(bool paused) {
    OnPlayerBecomeActive(!paused);
    if (paused && _autoSaveWhenAppLoseFocus) Save();
}

void UserTracker::OnApplicationQuit() {
    // The save comes before the quit event, so what listeners change in the UserSave is not part
    // of it.
    if (_autoSaveWhenAppLoseFocus) Save();
    OnPlayerQuitApp.Invoke();
    Singleton<UserTracker>::OnApplicationQuit();
}
