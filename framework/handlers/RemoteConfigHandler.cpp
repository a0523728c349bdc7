/*
 * Logs the wait and passes control on in the same call, without blocking.
 */
#include "framework/handlers/RemoteConfigHandler.h"

#include "engine/core/Log.h"

namespace MorvalenFramework {

void RemoteConfigHandler::Execute() {
    tf::Log::Info("[Framework] Wait for remote config");
    Continue();
}

}  // namespace MorvalenFramework
