/*
 * Reports level progress and frame-rate figures to PublisherSdk from static state. OnLevelStart
 * stamps the start time and fetches the level object that OnLevelSuccess or OnLevelFail later
 * closes, so it has to come first. Frame-rate samples arrive through the FPS counter's Updated
 * event and pile up in _registeredFps, whose statistics a coroutine sends periodically.
 * StartRegisterFps and StopRegisterFps bracket that sampling, and the shutdown hook stops it
 * because statics outlive an engine run.
 */
#include "_Game/services/AnalyticsService.h"
#include "engine/core/Math.h"

#include "MorvalenTools/core/CoroutineService.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/services/FPS.h"
#include "engine/app/EngineLoop.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <fmt/format.h>
#include <numeric>

using MorvalenTools::Sdk::PublisherSdk;

namespace {
// The figures belong to one engine run.
[[maybe_unused]] const bool kReset = [] {
    tf::EngineLoop::AtShutdown([] {
        AnalyticsService::StopRegisterFps();
        AnalyticsService::IsAnalyticsStarted = false;
    });
    return true;
}();
}  // namespace

const AnalyticsSettings& AnalyticsService::Settings() {
    static const AnalyticsSettings defaults;
    static std::shared_ptr<AnalyticsSettings> loaded;
    static bool tried = false;
    if (!tried) {
        // Set before the load, so a missing asset is looked for once and the defaults serve from
        // then on.
        tried = true;
        loaded = tf::Resources::Load<AnalyticsSettings>("AnalyticsSettings");
    }
    return loaded ? *loaded : defaults;
}

void AnalyticsService::StartAnalytics() {
    if (!IsAnalyticsStarted) IsAnalyticsStarted = true;
}

void AnalyticsService::StartForLaunch() {
    StartAnalytics();
    OnLevelStart();
    StartRegisterFps();
}

int AnalyticsService::CumulatedLevel() {
    PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    return save ? save->level : 0;
}

// A saved level of 0 gives "0001" and 41 gives "0042". The saturating add keeps the largest int
// from overflowing.
std::string AnalyticsService::LevelAsString() { return fmt::format("{:04d}", tf::SaturatingAdd(CumulatedLevel(), 1)); }

void AnalyticsService::OnLevelStart() {
    _stopTime = 0;
    _startTime = tf::Time::time();
    _currentAnalyticsLevel = PublisherSdk::GetLevel(CumulatedLevel());
    if (_currentAnalyticsLevel) _currentAnalyticsLevel->Started();
}

void AnalyticsService::OnLevelSuccess() {
    _stopTime = tf::Time::time();
    if (_currentAnalyticsLevel) _currentAnalyticsLevel->Completed();
}

void AnalyticsService::OnLevelFail() {
    _stopTime = tf::Time::time();
    if (_currentAnalyticsLevel) _currentAnalyticsLevel->Failed();
}

float AnalyticsService::GetLevelDuration() {
    // A _stopTime of zero means the level is still running, and the first call then freezes it.
    // With a start at 12 s, asking at 42 s gives 30, and asking again at 50 s still gives 30.
    if (_stopTime == 0) _stopTime = tf::Time::time();
    return _stopTime - _startTime;
}

float AnalyticsService::GetCurrentLevelTime() { return tf::Time::time() - _startTime; }

void AnalyticsService::StartRegisterFps() {
    if (!Settings()._sendFpsEvents) return;
    // A restart drops the old listener and coroutine first; otherwise samples would be recorded
    // twice and two loops would send.
    if (IsRegisteringFps) StopRegisterFps();
    _minFps = 300;
    _maxFps = 0;
    _averageFps = 0;
    _registeredFps.clear();
    _registeredFps.reserve(MAX_REGISTERED_VALUES);
    IsRegisteringFps = true;
    FPS::GetFPS();  // makes the counter
    if (FPS* fps = FPS::_instance.get()) fpsToken_ = fps->Updated.Add([](int v) { RegisterFps(v); });
    sendingLoop_ = CoroutineService::Start(SendingLoop());
}

void AnalyticsService::StopRegisterFps() {
    if (!IsRegisteringFps) return;
    IsRegisteringFps = false;
    // The counter may already be gone, and a token of 0 means no listener was added.
    if (FPS* fps = FPS::_instance.get(); fps && fpsToken_) fps->Updated.Remove(fpsToken_);
    fpsToken_ = 0;
    // At quit the service may be gone already, and its routines with it: nothing is left to stop.
    if (sendingLoop_ && CoroutineService::Exists()) CoroutineService::Stop(sendingLoop_);
    sendingLoop_ = {};
}

void AnalyticsService::RegisterFps(int fps) {
    // Once the list is full the minimum and maximum freeze with it, so all three figures describe
    // the same samples.
    if (_registeredFps.size() >= MAX_REGISTERED_VALUES) return;
    _registeredFps.push_back(fps);
    _minFps = std::min(_minFps, fps);
    _maxFps = std::max(_maxFps, fps);
}

tf::Routine AnalyticsService::SendingLoop() {
    for (;;) {
        // Waiting first lets samples gather before a report. The loop has no exit of its own: it
        // ends when StopRegisterFps stops its handle.
        co_await tf::Wait::Seconds(SEND_EVENT_PERIOD);
        SendFps();
    }
}

void AnalyticsService::SendFps() {
    const long long sum = std::accumulate(_registeredFps.begin(), _registeredFps.end(), 0LL);
    // Covers the samples kept since registration began, as nothing is cleared between reports.
    // Integer division drops the fraction: 60, 59, 58 and 60 sum to 237, giving 59. An empty list
    // skips the division by zero.
    _averageFps = _registeredFps.empty() ? 0 : static_cast<int>(sum / static_cast<long long>(_registeredFps.size()));
    const PublisherSdk::Fields fields{
        {"average", fmt::format("{}", _averageFps)}, {"min", fmt::format("{}", _minFps)}, {"max", fmt::format("{}", _maxFps)}};
    PublisherSdk::DesignEvent("fps_performance", fields);
    DebugEventDict("fps_performance", fields);
}

void AnalyticsService::DebugEventDict(const std::string& tag, const PublisherSdk::Fields& fields) {
    std::string text = "DICT EVENT : " + tag + "\n";
    for (const auto& [key, value] : fields) text += fmt::format("({0}, {1})\n", key, value);
    tf::Log::Info(text);
}

void AnalyticsService::DictionnaryEventExample(bool success) {
    const PublisherSdk::Fields fields{{"round_index", LevelAsString()},
                                      {"level_id", LevelAsString()},
                                      {"reload_time", fmt::format("{:.2f}", GetCurrentLevelTime())},
                                      {"reload_result", success ? "True" : "False"}};
    PublisherSdk::DesignEvent("custom_reload_tap", fields);
    DebugEventDict("custom_reload_tap", fields);
}
