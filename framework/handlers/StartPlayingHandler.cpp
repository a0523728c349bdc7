/*
 * Makes both analytics calls before Continue, so whatever follows in the sequence runs with them
 * already made.
 */
#include "framework/handlers/StartPlayingHandler.h"

#include "_Game/services/AnalyticsService.h"
#include "engine/core/Log.h"

namespace MorvalenFramework {

void StartPlayingHandler::Execute() {
    tf::Log::Info("Start playing");
    AnalyticsService::OnLevelStart();
    AnalyticsService::StartRegisterFps();
    Continue();
}

}  // namespace MorvalenFramework
