// AnalyticsService: the game's reports to the publisher SDK — level progression, frame-rate samples
// every SEND_EVENT_PERIOD seconds ("fps_performance" with average, min and max) and design events.
// All static; the process's one set of figures.
//   AnalyticsService::StartAnalytics();  AnalyticsService::OnLevelStart();  AnalyticsService::StartRegisterFps();
#pragma once

#include "MorvalenTools/sdk/PublisherSdk.h"
#include "engine/routine/Routine.h"
#include "framework/AnalyticsSettings.h"

#include <memory>
#include <string>
#include <vector>

class AnalyticsService {
public:
    static constexpr const char* PROGRESSION_TAG = "customProgression";
    static constexpr float SEND_EVENT_PERIOD = 10.0f;
    static constexpr std::size_t MAX_REGISTERED_VALUES = 500;

    static inline bool IsAnalyticsStarted = false;
    static inline bool IsRegisteringFps = false;

    static void StartAnalytics();
    // What the start-up and the level flow do, for a run that has neither yet (the sandbox scenes).
    static void StartForLaunch();
    static void OnLevelStart();
    static void OnLevelSuccess();
    static void OnLevelFail();
    static float GetLevelDuration();
    static float GetCurrentLevelTime();
    static void StartRegisterFps();
    static void StopRegisterFps();
    static void DebugEventDict(const std::string& tag, const MorvalenTools::Sdk::PublisherSdk::Fields& fields);
    static void DictionnaryEventExample(bool success);

    // The player's level as reported: (level + 1) on four digits.
    static std::string LevelAsString();
    static int CumulatedLevel();
    // Frame-rate statistics since the last StartRegisterFps.
    static void RegisterFps(int fps);
    static void SendFps();
    static int MinFps() { return _minFps; }
    static int MaxFps() { return _maxFps; }
    static int AverageFps() { return _averageFps; }
    static std::size_t SampleCount() { return _registeredFps.size(); }
    // The settings in force (Resources/AnalyticsSettings, else the defaults).
    static const AnalyticsSettings& Settings();

private:
    static tf::Routine SendingLoop();
    static void ResetStatics();

    static inline std::shared_ptr<MorvalenTools::Sdk::PublisherSdk::AnalyticsLevel> _currentAnalyticsLevel;
    static inline float _startTime = 0, _stopTime = 0;
    static inline std::vector<int> _registeredFps;
    static inline int _minFps = 300, _maxFps = 0, _averageFps = 0;
    static inline tf::RoutineHandle sendingLoop_;
    static inline std::uint64_t fpsToken_ = 0;
};
