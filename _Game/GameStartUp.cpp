// What the framework's start-up does for this game: analytics start once per process, every save is
// read (or made with its defaults) on each start-up, before the start-up modules are instantiated.
#include "_Game/saves/SaveMaster.h"
#include "_Game/services/AnalyticsService.h"
#include "framework/AppStarter.h"

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    MorvalenFramework::AppStarter::SetStartUpWork(
        {.startServices = &AnalyticsService::StartAnalytics, .loadSaves = &SaveMaster::LoadAll});
    return true;
}();
}  // namespace
