/*
 * Prepares the engine run in one synchronous pass, then continues in the same call, so the next
 * step begins before this Execute returns.
 */
#include "framework/handlers/AppStartHandler.h"

#include "_Game/saves/SaveMaster.h"
#include "_Game/saves/UserSave.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/core/Math.h"

#include <chrono>

namespace MorvalenFramework {

void AppStartHandler::Execute() {
    if (_isDone) {
        tf::Log::Error("Do not use twice per session, aborting...");
        return;
    }
    _isDone = true;
    // The flag is static and outlives the engine run; clearing it at shutdown lets the next run in
    // the same process pass the guard above.
    tf::EngineLoop::AtShutdown([] { _isDone = false; });
    tf::Log::Info("App start");
    tf::Tweens::SetCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    if (UserSave* user = SaveMaster::GetSave<UserSave>()) {
        user->SessionCount = tf::SaturatingAdd(user->SessionCount, 1);
        user->LastTimePlayed.Set(std::chrono::system_clock::now());
        user->Save();
    }
    Continue();
}

}  // namespace MorvalenFramework
