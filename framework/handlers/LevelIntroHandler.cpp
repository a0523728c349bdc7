/*
 * Execute only logs, so the sequence waits here until EndIntro is called.
 */
#include "framework/handlers/LevelIntroHandler.h"

#include "engine/core/Log.h"

namespace MorvalenFramework {

void LevelIntroHandler::Execute() { tf::Log::Info("Level intro"); }

void LevelIntroHandler::EndIntro() { Continue(); }

}  // namespace MorvalenFramework
